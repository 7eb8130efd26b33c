/*
 * Shows a customer's exchange credit as three amounts, the total, the part used and the balance,
 * and lets the credit be zeroed. mostrarCliente stores the customer's id, and
 * AtualizaTrocaHaverCliente selects the row for that customer and the current company and fills
 * the boxes. The reset asks for confirmation and the master password, updates the table directly,
 * writes a log entry and then reloads through the same method.
 */
#include "core/SenhaMaster.h"
#include "customers/registry/tabs/AbasComuns.h"
#include "customers/registry/tabs/ClienteAbas.h"

#include "core/FormSession.h"
#include "customers/CustomersData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"

#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace AbasCliente;

AbaTrocaHaver::AbaTrocaHaver(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("gbTrocas"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caixa = new QGroupBox(QStringLiteral("  Trocas : "), this);
    auto *form = new QFormLayout(caixa);
    // These boxes are not bound to the dataset: their text is set by hand, so they change only
    // when AtualizaTrocaHaverCliente runs.
    auto campo = [&](const char *nome) {
        auto *e = new QLineEdit(caixa);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(140);
        return e;
    };
    edtValorHaver = campo("edtValorHaver");
    edtValorHaverUsado = campo("edtValorHaverUsado");
    edtSaldoHaver = campo("edtSaldoHaver");
    form->addRow(QStringLiteral("Valor em Haver - Total"), edtValorHaver);
    form->addRow(QStringLiteral("Valor já Usado - Total"), edtValorHaverUsado);
    form->addRow(QStringLiteral("Saldo em haver"), edtSaldoHaver);
    sbResetHaver = botao(caixa, "sbResetHaver", QStringLiteral("Zerar o Haver"));
    form->addRow(sbResetHaver);
    layout->addWidget(caixa);
    Handlers::connect(sbResetHaver, &QPushButton::clicked, this, [this] { sbResetHaverClick(); });
}

void AbaTrocaHaver::mostrarCliente(int idCliente)
{
    m_idCliente = idCliente;
    AtualizaTrocaHaverCliente();
}

void AbaTrocaHaver::AtualizaTrocaHaverCliente()
{
    // The box, its reset and its audit row all name the customer of the data page.
    customersData().SelectTrocaCliente(QStringLiteral(" and ID_CLIENTE = %1 and ID_EMPRESA = %2")
                                           .arg(m_idCliente)
                                           .arg(empresa()));
    // Shown as money, read-only; a customer without a row holds no credit.
    ClientDataSet *ds = customersData().cdsCliente_Troca_Haver;
    // A closed dataset and an empty one both count as no row, and fields are read only when this
    // is true.
    const bool tem = ds->active() && !ds->isEmpty();
    // Without a row it formats 0.0, so the boxes show a zero with two decimals instead of keeping
    // the previous customer's amounts.
    auto valor = [&](const char *campo) {
        return Format::formatFloat(QStringLiteral("#,##0.00"),
                                   tem ? ds->fieldByName(QString::fromLatin1(campo))->asFloat() : 0.0);
    };
    edtValorHaver->setText(valor("VALOR_HAVER"));
    edtValorHaverUsado->setText(valor("VALOR_HAVER_USADO"));
    edtSaldoHaver->setText(valor("xSaldo_Valor_Haver"));
}

// The update covers the customer held in m_idCliente and the current company, both passed as bound
// parameters. Either prompt, when refused, ends the handler before anything is read or written.
void AbaTrocaHaver::sbResetHaverClick()
{
    if (!Messages::confirm(QStringLiteral("Atenção...\nProcesso irreversivel, deseja realmente continuar ?")))
        return;
    if (!askMasterPassword(nullptr, QStringLiteral("Zerar o saldo de haver do cliente")))
        return;
    ClientDataSet *ds = customersData().cdsCliente_Troca_Haver;
    // The balance has to be read before the update, because the log entry records the amount that
    // was wiped and the reload at the end replaces it in the dataset.
    const double anterior = ds->active() && !ds->isEmpty()
                                ? ds->fieldByName(QStringLiteral("xSaldo_Valor_Haver"))->asFloat()
                                : 0.0;
    const QString saldo = Format::formatFloat(QStringLiteral("#,##0.00"), anterior);
    // A failure here reaches the error handler before anything is audited.
    serverConnections().Conexao->execute(
        QStringLiteral(" update cliente_troca_haver set  valor_haver =  0, valor_haver_usado = 0 "
                       " where id_cliente = :id_cliente  and id_empresa = :id_empresa "),
        SqlParams{{QStringLiteral("id_cliente"), m_idCliente},
                  {QStringLiteral("id_empresa"), empresa()}});
    // For customer 12 in company 3 the text is "ID_CLIENTE=12 | ID_EMPRESA=3 | SALDO=" followed by
    // the balance as formatted above.
    clientSession().ExecutaSQLLog(FormSession::loggedUser().id, QStringLiteral("D"),
                                  QStringLiteral("ID_CLIENTE=%1 | ID_EMPRESA=%2 | SALDO=%3")
                                      .arg(m_idCliente)
                                      .arg(empresa())
                                      .arg(saldo),
                                  QDateTime::currentDateTime(),
                                  QStringLiteral("Cliente Troca Haver"));
    // The update went straight through the connection and not through the dataset, so the row must
    // be selected again for the boxes to show zero.
    AtualizaTrocaHaverCliente();
    janelaMensagem(QStringLiteral("Atenção... O Haver foi zerado com sucesso !!!"),
                   QStringLiteral("Modulo - Cliente/Haver"), true);
}
