/*
 * Records how many pieces of one consignment line have come back. The constructor loads the line
 * by its two ids and shows it as formatted text; saving parses that text again, checks it against
 * the settled quantity kept since loading, and writes the returned quantity, status and settlement
 * date with an audit entry under one transaction. Cancelling or leaving closes the dialog without
 * writing anything.
 */
#include "sales/consignment/ConsignadoVendedorDevolver.h"

#include "platform/Format.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "platform/Exceptions.h"

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Reads dots as thousands separators and the comma as the decimal mark, whatever the system
// locale: "1.234,50" becomes "1234.50" and gives 1234.5. Empty or malformed text returns 0 with ok
// set to false, so callers must test ok, since 0 is also a valid quantity.
double numero(const QString &texto, bool &ok)
{
    QString t = texto.trimmed();
    // Dots go first: in the other order the converted comma would be removed too, and "2,50" would
    // read as 250.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble(&ok);
}

} // namespace

// What it writes is the consignment: the consignments' right to change rules it.
static const bool direitosTfConsignadoVendedorDevolver = ScreenRights::declarar(
    "TfConsignadoVendedorDevolver",
    {QStringLiteral("ac_mov_consignadovendedor"), ScreenRights::Operacao::Alterar});

TfConsignadoVendedorDevolver::TfConsignadoVendedorDevolver(int idConsignado, int idLinha, QWidget *owner)
    : TfFormBaseDialogo(owner), m_consignado(idConsignado), m_linha(idLinha)
{
    setObjectName(QStringLiteral("fConsignadoVendedorDevolver"));
    setWindowTitle(QStringLiteral("Devolver Item"));
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto acao = [&](const char *nome, const QString &texto, const QKeySequence &tecla, void (TfConsignadoVendedorDevolver::*fn)()) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(tecla);
        // The handler runs long after this helper has returned, so fn is captured by value.
        Handlers::connect(a, &QAction::triggered, this, [this, fn] { (this->*fn)(); });
        barra->addAction(a);
        return a;
    };
    ac_cancelar = acao("ac_cancelar", QStringLiteral("&Cancelar - F5"), QKeySequence(Qt::Key_F5),
                       &TfConsignadoVendedorDevolver::ac_cancelarExecute);
    ac_salvar = acao("ac_salvar", QStringLiteral("&Salvar - F6"), QKeySequence(Qt::Key_F6),
                     &TfConsignadoVendedorDevolver::ac_salvarExecute);
    ac_sair = acao("ac_sair", QStringLiteral("Sai&r - ESC"), QKeySequence(Qt::Key_Escape),
                   &TfConsignadoVendedorDevolver::ac_sairExecute);
    layout->addWidget(barra);
    labelDescricaoProduto = new QLabel(this);
    labelDescricaoProduto->setObjectName(QStringLiteral("labelDescricaoProduto"));
    QFont f = labelDescricaoProduto->font();
    f.setBold(true);
    labelDescricaoProduto->setFont(f);
    layout->addWidget(labelDescricaoProduto);
    auto *form = new QFormLayout;
    auto edit = [&](const char *nome, const QString &rotulo, bool somenteLeitura) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(somenteLeitura);
        form->addRow(rotulo, e);
        return e;
    };
    DBEditID_Produto = edit("DBEditID_Produto", QStringLiteral("ID Produto:"), true);
    EdtCodigoBarra = edit("EdtCodigoBarra", QStringLiteral("Código de Barra :"), true);
    DBEditQuantidade = edit("DBEditQuantidade", QStringLiteral("Quantidade:"), true);
    DBEditQtd_devolvida = edit("DBEditQtd_devolvida", QStringLiteral("Qtd.Devolvida"), false);
    DBEditPreco = edit("DBEditPreco", QStringLiteral("Preço :"), true);
    layout->addLayout(form);

    // Both ids are matched here and again in the update, so a line is reached only through its own
    // consignment.
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral("select QUANTIDADE, QUANT_DEVOLVIDA, QTD_ACERTADO, PRECO from VENDEDORCONSIGNADO_ITEM"
                       " where ID_VENDEDORCONSIGNADO = :pa0 and ID = :pa1"),
        {idConsignado, idLinha});
    // Without a matching row the quantities stay empty, numero rejects them, and saving stops
    // before any write.
    if (q.next()) {
        const QString dec = QStringLiteral("#,##0.00");
        DBEditQuantidade->setText(Format::formatFloat(dec, q.value(0).toDouble()));
        DBEditQtd_devolvida->setText(Format::formatFloat(dec, q.value(1).toDouble()));
        // No field shows the settled quantity, so it is kept here for the check on saving.
        m_acertado = q.value(2).toDouble();
        DBEditPreco->setText(Format::formatFloat(dec, q.value(3).toDouble()));
    }
    DBEditID_Produto->setText(QString::number(idLinha));
}

// The typed figure is the line's new total, not an addition: with 3 already returned and 2 more
// coming back, the user enters 5. Each refusal relies on abortSilently leaving the method, because
// nothing further down repeats the checks.
void TfConsignadoVendedorDevolver::ac_salvarExecute()
{
    exigirDireito(ScreenRights::Operacao::Alterar);
    bool okQtd = false, okDev = false;
    const double quantidade = numero(DBEditQuantidade->text(), okQtd);
    const double devolvida = numero(DBEditQtd_devolvida->text(), okDev);
    if (!okQtd || !okDev || devolvida < 0) {
        Messages::warning(QStringLiteral("Atenção...\nQuantidade devolvida inválida."));
        DBEditQtd_devolvida->setFocus();
        abortSilently();
    }
    // Pieces already sold are not out any more: they cannot come back either.
    const double resto = restante(quantidade, devolvida, m_acertado);
    if (resto < 0) {
        Messages::warning(QStringLiteral("Atenção...\nNão é permitido devolver mais peças do que a quantidade que levou."));
        DBEditQtd_devolvida->setFocus();
        abortSilently();
    }
    // A rest of 0 closes the line with status D and today's date; a rest of 2 gives C and no date.
    // The fuzzy test lets a tiny positive rounding residue count as zero.
    const bool tudo = qFuzzyIsNull(resto);
    const QString status = tudo ? QStringLiteral("D") : QStringLiteral("C");
    SqlConnection &conexao = *serverConnections().Conexao;
    SqlTransaction transacao(conexao);
    // A null date is written while pieces remain, so lowering an earlier full return also clears
    // its settlement date.
    conexao.execute(
        QStringLiteral("update VENDEDORCONSIGNADO_ITEM set QUANT_DEVOLVIDA = :pa0, STATUS = :pa1, DATA_ACERTO = :pa2"
                       " where ID_VENDEDORCONSIGNADO = :pa3 and ID = :pa4"),
        {devolvida, status,
         tudo ? QVariant(QDate::currentDate()) : QVariant(QMetaType(QMetaType::QDate)), m_consignado, m_linha});
    // The change is audited with it, under the user who made it.
    if (!clientSession().ExecutaSQLLog(
            clientSession().IDUsuario, QStringLiteral("U"),
            QStringLiteral("Campo Alterados: QUANT_DEVOLVIDA: %1 | STATUS: %2 (consignado %3, "
                           "linha %4)")
                .arg(Format::formatFloat(QStringLiteral("0.###"), devolvida), status)
                .arg(m_consignado)
                .arg(m_linha),
            QDateTime::currentDateTime(), QStringLiteral("VendedorConsignado_Item")))
        abortSilently();
    // Reached only once both the update and the audit entry have succeeded; the dialog reports
    // acceptance after the commit, never before.
    transacao.commit();
    accept();
}

void TfConsignadoVendedorDevolver::ac_cancelarExecute()
{
    reject();
}

void TfConsignadoVendedorDevolver::ac_sairExecute()
{
    reject();
}
