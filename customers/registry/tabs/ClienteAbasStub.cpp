/*
 * Gives each customer tab a bare widget that carries an object name and nothing else. Every
 * mostrarCliente here has an empty body, so a caller can pass any id and the page stays as it was.
 */
#include "customers/registry/tabs/ClienteAbas.h"

// The parent goes on to QWidget, which makes it the owner: the page is deleted along with it.
AbaHistoricoVendas::AbaHistoricoVendas(QWidget *parent) : QWidget(parent)
{
    // The object names do not follow the class names, so a lookup with findChild has to use the
    // text set here.
    setObjectName(QStringLiteral("tshHistorio"));
}

void AbaHistoricoVendas::mostrarCliente(int idCliente) {}

AbaHistoricoTrocas::AbaHistoricoTrocas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet2"));
}

void AbaHistoricoTrocas::mostrarCliente(int idCliente) {}

AbaHistoricoOS::AbaHistoricoOS(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet1"));
}

void AbaHistoricoOS::mostrarCliente(int idCliente) {}

AbaHistoricoCheques::AbaHistoricoCheques(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tshChequeExterno"));
}

void AbaHistoricoCheques::mostrarCliente(int idCliente) {}

AbaAcompanhamento::AbaAcompanhamento(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tbsAcompanharCliente"));
}

void AbaAcompanhamento::mostrarCliente(int idCliente) {}

AbaFilhos::AbaFilhos(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tbsFilhos"));
}

void AbaFilhos::mostrarCliente(int idCliente) {}

AbaTrocaHaver::AbaTrocaHaver(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("gbTrocas"));
}

// The id is not stored either, so nothing on the page depends on the customer last passed in.
void AbaTrocaHaver::mostrarCliente(int idCliente) {}

AbaFidelidade::AbaFidelidade(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabFidelidade"));
}

void AbaFidelidade::mostrarCliente(int idCliente) {}

AbaTratamentos::AbaTratamentos(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabTratamentos"));
}

void AbaTratamentos::mostrarCliente(int idCliente) {}

AbaProntuario::AbaProntuario(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabProntuario"));
}

void AbaProntuario::mostrarCliente(int idCliente) {}

AbaVeiculos::AbaVeiculos(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabVeiculos"));
}

void AbaVeiculos::mostrarCliente(int idCliente) {}
