#include "customers/registry/tabs/AbasComuns.h"
#include "customers/registry/tabs/ClienteAbas.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The clinic and vehicle pages belong to modules of their own (the clinic and the service
// orders): in the customer registry they show their lists and buttons, and do nothing yet.

using namespace AbasCliente;

namespace {

QTableWidget *grade(QWidget *parent, const char *nome, const QStringList &titulos)
{
    auto *t = new QTableWidget(0, int(titulos.size()), parent);
    t->setObjectName(QString::fromLatin1(nome));
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

QHBoxLayout *botoes(QWidget *parent, const QString &prefixo, const QStringList &textos)
{
    auto *linha = new QHBoxLayout;
    for (const QString &t : textos) {
        auto *b = new QPushButton(t, parent);
        b->setObjectName(prefixo + QString(t).remove(QLatin1Char(' ')));
        b->setAutoDefault(false);
        // Nothing to do here until the clinic module keeps these lists.
        b->setEnabled(false);
        linha->addWidget(b);
    }
    linha->addStretch(1);
    return linha;
}

} // namespace

AbaTratamentos::AbaTratamentos(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabTratamentos"));
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Período de :"), this));
    dtpInicioTratamento = campoData(this, "dtpInicioTratamento");
    dtpFimTratamento = campoData(this, "dtpFimTratamento");
    barra->addWidget(dtpInicioTratamento);
    barra->addWidget(new QLabel(QStringLiteral("à"), this));
    barra->addWidget(dtpFimTratamento);
    for (QPushButton *b : {botao(this, "sbFiltrarTratamentos", QStringLiteral("Filtrar")),
                           botao(this, "sbNovaConsulta", QStringLiteral("Nova Consulta"))}) {
        b->setEnabled(false);
        barra->addWidget(b);
    }
    barra->addStretch(1);
    layout->addLayout(barra);
    GridTratamentos = grade(this, "GridTratamentos",
                            {QStringLiteral("ID"), QStringLiteral("Data"), QStringLiteral("Hora"),
                             QStringLiteral("Cliente"), QStringLiteral("Profissional"),
                             QStringLiteral("Documento")});
    layout->addWidget(GridTratamentos, 1);
}

void AbaTratamentos::mostrarCliente(int)
{
    // The period runs from the same day a year ago up to today.
    const QDate hoje = QDate::currentDate();
    dtpInicioTratamento->setDate(hoje.addYears(-1));
    dtpFimTratamento->setDate(hoje);
}

AbaProntuario::AbaProntuario(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabProntuario"));
    auto *layout = new QHBoxLayout(this);
    auto *prontuario = new QGroupBox(QStringLiteral("Número do Prontuário"), this);
    auto *p = new QVBoxLayout(prontuario);
    p->addLayout(botoes(prontuario, QStringLiteral("sbProntuario"),
                        {QStringLiteral("Inserir"), QStringLiteral("Excluir"), QStringLiteral("Alterar"),
                         QStringLiteral("Salvar"), QStringLiteral("Cancelar"), QStringLiteral("Imprimir")}));
    GridProntuario = grade(prontuario, "GridProntuario",
                           {QStringLiteral("Número"), QStringLiteral("Especialidade")});
    p->addWidget(GridProntuario, 1);
    layout->addWidget(prontuario, 1);
    auto *convenio = new QGroupBox(QStringLiteral("Convênio"), this);
    auto *c = new QVBoxLayout(convenio);
    c->addLayout(botoes(convenio, QStringLiteral("sbConvenio"),
                        {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Salvar"),
                         QStringLiteral("Cancelar")}));
    GridConvenio = grade(convenio, "GridConvenio", {QStringLiteral("Convênio")});
    c->addWidget(GridConvenio, 1);
    layout->addWidget(convenio, 1);
}

void AbaProntuario::mostrarCliente(int) {}

AbaVeiculos::AbaVeiculos(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabVeiculos"));
    auto *layout = new QVBoxLayout(this);
    GridVeiculos = grade(this, "GridVeiculos",
                         {QStringLiteral("Código"), QStringLiteral("Marca"), QStringLiteral("Modelo"),
                          QStringLiteral("Placa"), QStringLiteral("Ano")});
    layout->addWidget(GridVeiculos, 1);
}

void AbaVeiculos::mostrarCliente(int) {}
