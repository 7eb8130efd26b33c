/*
 * Shows the refinancings and renegotiations of a customer's instalments and reverses the selected
 * one. The rows live in a dataset shared through receivablesData, which must be open before the
 * form is shown; showing it marks each row as reversible or not. The button repeats the checks,
 * asks for the master password, runs the reversal in one transaction and then reloads and re-marks
 * the list. The reversal rests on the copies kept in LANCTO_A_REC_REFINAN: an instalment that
 * carries the operation's number and has a copy existed before it, while one without a copy was
 * created by it.
 */
#include "verticals/lots/ConsultaRefinanciamento.h"

#include "core/ScreenRegistry.h"
#include "core/FormSession.h"
#include "core/Mensagem.h"
#include "core/ScreenRights.h"
#include "core/SenhaMaster.h"
#include "verticals/lots/Refinanciamento.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "finance/banking/bank/UnidentifiedCredits.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// Fetched anew at each use instead of being kept in a member. The dataset belongs to
// receivablesData, so moving its cursor or reloading it here affects whoever else is using it.
ClientDataSet *listaRefinanciamento()
{
    return receivablesData().cdsLancto_a_rec_contrrefi;
}

// A column drawn in its own colour and weight (the refinanced balance, whether it can be undone).
class ColunaDestacada : public QStyledItemDelegate
{
public:
    // An aumento of 0 keeps the font size and an empty alinhamento keeps the column's own
    // alignment, so a column can change its colour and weight alone.
    ColunaDestacada(QColor cor, int aumento, Qt::Alignment alinhamento, QObject *parent)
        : QStyledItemDelegate(parent), m_cor(cor), m_aumento(aumento), m_alinhamento(alinhamento)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call comes first because it fills the option from the model's data; run later,
        // it could overwrite the colour, font and alignment set below.
        QStyledItemDelegate::initStyleOption(option, index);
        option->palette.setColor(QPalette::Text, m_cor);
        option->font.setBold(true);
        if (m_aumento)
            option->font.setPointSize(option->font.pointSize() + m_aumento);
        if (m_alinhamento)
            option->displayAlignment = m_alinhamento;
    }

private:
    QColor m_cor;
    int m_aumento;
    Qt::Alignment m_alinhamento;
};

// The please-wait window of the undo, freed when it ends.
struct AguardeEstorno
{
    // Held by value, so the window goes away with the struct on every way out of the reversal,
    // early returns and exceptions included.
    TfrmMensagem janela;
    // The window is shown without waiting for an answer, and its OK button is hidden because there
    // is nothing to confirm while the work runs.
    AguardeEstorno()
    {
        janela.sLabelVias->setText(QStringLiteral("Korva - Brenta."));
        janela.sLabel009Mens->setText(QStringLiteral("Modulo - Contas a Receber"));
        janela.BBOK->setVisible(false);
        janela.show();
    }
    // The reversal runs on the interface thread and does not return to the event loop between
    // steps, so without processEvents the new text would not be painted until the end.
    void texto(const QString &t)
    {
        janela.lblMensagem->setText(t);
        QApplication::processEvents();
    }
};

// Undoing an operation under a later one that stands on its instalments would give back the
// debt that one already carries: the user is told to undo the later one first.
bool avisarSeguinte(int f)
{
    // Returns true when the reversal must stop, after telling the user why. The number shown is
    // the lowest one still in force; if several stand on these instalments, the next is reported
    // on the following attempt.
    const int seguinte = TfConsultaRefinanciamento::refinanciamentoSeguinte(f);
    if (seguinte <= 0)
        return false;
    Messages::warning(QStringLiteral("Atenção...\nAs parcelas deste refinanciamento foram "
                                     "renegociadas ou refinanciadas de novo (Nº %1).\nO processo "
                                     "não pode ser estornado: estorne primeiro o Nº %1.")
                          .arg(seguinte));
    return true;
}

} // namespace

// The base form's search controls are hidden because this list is not searched: its rows are
// loaded by company and customer. The form and the grid share one dataset, so the grid's current
// row is the one the button acts on.
TfConsultaRefinanciamento::TfConsultaRefinanciamento(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsultaRefinanciamento"));
    setWindowTitle(QStringLiteral("Refinanciamento / Renegociações Ocorridas"));
    for (QWidget *w : std::initializer_list<QWidget *>{lblCampos, cbxCampos, lblTipoConsulta,
                                                       cboxTipoConsulta, lblPesquisa, edtPesquisa,
                                                       bbLocalizar})
        w->setVisible(false);
    setDataSet(listaRefinanciamento());
    Grid->setDataSet(listaRefinanciamento());
    // Field names and titles pair up by position. The delegates below also go by position, counted
    // from 0: 7 is SALDO_DEVEDOR and 10 is xDesfazer, so inserting or moving a column means
    // changing those numbers too.
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("NUM_NOTA"), QStringLiteral("DATA_ALT"),
         QStringLiteral("PARC_INIC_AMORT"), QStringLiteral("PARC_FIM_AMORT"),
         QStringLiteral("VALOR_PRESENTE_AMORT"), QStringLiteral("VALOR_PAGO_AMORT"),
         QStringLiteral("SALDO_DEVEDOR"), QStringLiteral("QUANT_PARC_REFIN"),
         QStringLiteral("VALOR_PRESTACAO"), QStringLiteral("xDesfazer")},
        {QStringLiteral("Nº Reneg. Refin."), QStringLiteral("Nº Contrado Venda"),
         QStringLiteral("Dt.Refinanciado"), QStringLiteral("Parc.Inicial Amortizada"),
         QStringLiteral("Parc.Final Amortizada"), QStringLiteral("Valor Presente"),
         QStringLiteral("Valor Amortizado"), QStringLiteral("Saldo Refinanciado"),
         QStringLiteral("Parc.Financiado"), QStringLiteral("Prestação"),
         QStringLiteral("Pode desfazer?")});
    Grid->setItemDelegateForColumn(7, new ColunaDestacada(Qt::blue, 1, {}, Grid));
    Grid->setItemDelegateForColumn(10, new ColunaDestacada(QColor(0, 0, 0x80), 0, Qt::AlignCenter,
                                                          Grid));
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    BitBtn1 = new QPushButton(QStringLiteral("Estornar Refinanciamento/Renegociação selecionado"),
                              this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Desfazer a renegociação"));
    // Keeps Enter from pressing this button by itself in a dialog; a reversal should start only
    // from a deliberate click.
    BitBtn1->setAutoDefault(false);
    // The button's row goes below what the base form has laid out, which relies on the base using
    // a vertical box layout.
    if (auto *v = qobject_cast<QVBoxLayout *>(layout())) {
        auto *botoes = new QHBoxLayout;
        botoes->addStretch(1);
        botoes->addWidget(BitBtn1);
        v->addLayout(botoes);
    }
    resize(1356, 460);

    Handlers::connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// The marks are worked out again at every showing, since payments or later operations may have
// changed what can be reversed.
void TfConsultaRefinanciamento::FormShow()
{
    Verificar_Pode_Desfazer();
}

void TfConsultaRefinanciamento::GridDblClick()
{
    // A double click picks nothing here.
}

// Adds up what was paid on the instalments operation f created, recognised by carrying its number
// without having a copy. With new instalments paid 0, 150 and 0 the result is 150 and the reversal
// is refused; an old instalment settled by the refinancing has a copy and does not count.
// Instalments numbered 0 are left out, and COALESCE turns the sum of no rows into 0.
double TfConsultaRefinanciamento::totalPagoBloqueante(int f)
{
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral("SELECT COALESCE(SUM(R.TOTAL_PAGO), 0) FROM LANCAMENTO_A_RECEBER R "
                       "WHERE R.ID_REFINANCIAMENTO = :pa0 AND R.PARCELA <> 0 AND NOT EXISTS "
                       "(SELECT 1 FROM LANCTO_A_REC_REFINAN B WHERE B.ID_REFINANCIAMENTO = :pa0 "
                       "AND B.ID_LANCTO = R.ID)"),
        {f});
    return q.next() ? q.value(0).toDouble() : 0;
}

// A copy's ID_REFIN_ORIGEM names the operation its instalment belonged to before being refinanced
// again. If operations 15 and 18, both still in force, copied instalments of operation 12, the
// answer for 12 is 15. With none, MIN gives null, which toInt turns into 0.
int TfConsultaRefinanciamento::refinanciamentoSeguinte(int f)
{
    return serverConnections()
        .Conexao
        ->value(QStringLiteral("SELECT MIN(B.ID_REFINANCIAMENTO) FROM LANCTO_A_REC_REFINAN B "
                               "JOIN LANCTO_A_REC_CONTRREFI F ON F.ID = B.ID_REFINANCIAMENTO "
                               "WHERE B.ID_REFIN_ORIGEM = :pa0 AND COALESCE(F.DESFEITO, 'N') "
                               "<> 'S'"),
                {f})
        .toInt();
}

// Fills xDesfazer for display only, with up to two database queries per row. The mark is not used
// to decide a reversal: the button handler asks the database again.
void TfConsultaRefinanciamento::Verificar_Pode_Desfazer()
{
    ClientDataSet *ds = listaRefinanciamento();
    if (!ds->active())
        return;
    // The loop moves the cursor through the whole dataset, so the user's row is remembered here
    // and restored at the end. Controls stay disabled meanwhile to keep the grid from following
    // each step.
    const auto marca = ds->bookmark();
    ds->disableControls();
    for (ds->first(); !ds->eof(); ds->next()) {
        QString texto;
        // A reversed operation is recognised first, which spares it both queries and keeps it from
        // being shown as reversible.
        if (ds->fieldByName(QStringLiteral("DESFEITO"))->asString() == QLatin1String("S"))
            texto = QStringLiteral("Estornado");
        else if (totalPagoBloqueante(ds->fieldByName(QStringLiteral("ID"))->asInteger()) > 0
                 || refinanciamentoSeguinte(ds->fieldByName(QStringLiteral("ID"))->asInteger()) > 0)
            texto = QStringLiteral("Não");
        else
            texto = QStringLiteral("Sim");
        ds->edit();
        ds->fieldByName(QStringLiteral("xDesfazer"))->setAsString(texto);
        ds->post();
    }
    // Folds the posted marks into the loaded data, so they do not linger as pending changes to the
    // records.
    ds->mergeChangeLog();
    ds->gotoBookmark(marca);
    ds->enableControls();
}

// Every refusal after the rights check shows its reason and reloads the list. The cheapest check
// comes first, and the password is asked only when nothing else stands in the way.
void TfConsultaRefinanciamento::BitBtn1Click()
{
    ClientDataSet *ds = listaRefinanciamento();
    if (!ds->active() || ds->isEmpty())
        return;
    // Undoing takes the new instalments out and puts the old ones back: the receivables' right
    // to delete, wherever the history was opened from.
    ScreenRights::exigirDoCadastro(QStringLiteral("TfLancamentosAReceber"),
                                   ScreenRights::Operacao::Excluir);
    // These are copied out of the row because the reload in atualizar replaces the dataset's
    // contents and still needs them afterwards.
    const int f = ds->fieldByName(QStringLiteral("ID"))->asInteger();
    const int empresa = ds->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger();
    const int cliente = ds->fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    // Order matters: the reload brings fresh rows, the marks are then computed on them, and locate
    // comes last to return to the operation the user had selected.
    auto atualizar = [&] {
        WaitCursor espera;
        receivablesData().Selecionar_Controle_Refinanciado(empresa, cliente);
        Verificar_Pode_Desfazer();
        listaRefinanciamento()->locate(QStringLiteral("ID"), f);
    };
    if (ds->fieldByName(QStringLiteral("DESFEITO"))->asString() == QLatin1String("S")) {
        Messages::warning(QStringLiteral("Atenção...\nRefinanciamento já estornado."));
        atualizar();
        return;
    }
    // Queried at the click and not taken from the mark, since a payment may have been entered
    // after the list was loaded.
    const double pago = totalPagoBloqueante(f);
    if (pago > 0) {
        Messages::warning(
            QStringLiteral("Atenção...\nAs parcelas refinanciadas já ocorreu pagamento no valor.")
            + Format::formatFloat(QStringLiteral("R$ #,##0.00"), pago)
            + QStringLiteral("\nO processo não pode ser estornado."));
        atualizar();
        return;
    }
    if (avisarSeguinte(f)) {
        atualizar();
        return;
    }
    // The reversal runs only if the password is accepted, and the success message needs both to
    // return true. Desfazer_Refinanciamento reports its own failures, so nothing is added here.
    if (askMasterPassword(this, QStringLiteral("Desfazer o refinanciamento %1").arg(f)) && Desfazer_Refinanciamento(f))
        Messages::information(QStringLiteral("Refinanciamento desfeito com sucesso!!!"));
    atualizar();
}

// Returns true only after the commit. The order inside is strict: payments and created instalments
// are removed, old instalments are restored from their copies, and only then are the copies
// deleted, because the earlier steps use them to tell old from new.
bool TfConsultaRefinanciamento::Desfazer_Refinanciamento(int f)
{
    SqlConnection &c = *serverConnections().Conexao;
    QSqlQuery controle = c.query(
        QStringLiteral("SELECT ID_EMPRESA, ID_CLIENTE, NUM_NOTA, QUANT_PARC_REFIN, SALDO_DEVEDOR, "
                       "CAIXA_OU_BANCO, DESFEITO, PARC_FIM_AMORT FROM LANCTO_A_REC_CONTRREFI "
                       "WHERE ID = :pa0"),
        {f});
    // The control row is read from the database instead of the grid, so an operation reversed by
    // someone else in the meantime is refused here. Values are taken by position: 6 is DESFEITO
    // and 7 is PARC_FIM_AMORT.
    if (!controle.next() || controle.value(6).toString() == QLatin1String("S") || avisarSeguinte(f))
        return false;
    const int empresa = controle.value(0).toInt();
    const int cliente = controle.value(1).toInt();
    const int contrato = controle.value(2).toInt();
    const int quantidade = controle.value(3).toInt();
    const double saldo = controle.value(4).toDouble();
    // A renegotiation paid nothing: the payments of an instalment it closed are the customer's
    // own and stay with it.
    const bool renegociacao = controle.value(5).toString().trimmed() == QLatin1String("X");
    // A refinancing paid its range up to this instalment; one beyond it that it kept was closed
    // at what the customer had paid, and those payments stay too.
    const int ultimaPaga = controle.value(7).toInt();
    // The user performing the reversal, recorded on the control row and in the audit entry. The
    // cash check below uses another one, the user stored on each payment.
    const int usuario = FormSession::loggedUser().id;

    AguardeEstorno aguarde;
    aguarde.texto(QStringLiteral("Aguarde... selecionando dados de backup parcelas."));
    try {
        // Everything written from here on becomes permanent only at the commit near the end; the
        // early return and the failures all leave before reaching it.
        SqlTransaction tx(c);
        aguarde.texto(QStringLiteral("Aguarde... Estornando refinanciamento"));

        // The payments the refinancing made: the latest one of each instalment it paid (an
        // earlier partial payment stays with its instalment) and that of its IGP-M
        // instalment. Each goes with its cash-book entry.
        struct Pagamento
        {
            // A null reference reads as 0: idCaixa 0 means no cash register to check, and
            // idMovimento 0 means no cash entry to delete.
            int id, idCaixa, idMovimento;
        };
        // Stays empty for a renegotiation, so the steps that give back credits and delete payments
        // then have nothing to work on.
        QList<Pagamento> pagamentos;
        if (!renegociacao) {
            // With a last paid instalment of 40, instalment 38 holding payments 1 and 2 yields
            // only payment 2. Instalment 41, if it has a copy, yields none, because what was paid
            // on it came from the customer.
            QSqlQuery q = c.query(
                QStringLiteral(
                    "SELECT P.ID, P.ID_CAIXA, P.ID_CAIXA_MOVIMENTO, P.ID_USUARIO FROM "
                    "LANCAMENTO_A_RECEBER_PG P JOIN LANCAMENTO_A_RECEBER R ON R.ID = "
                    "P.ID_LANCAMENTO_A_RECEBER WHERE R.ID_REFINANCIAMENTO = :pa0 AND R.ID_EMPRESA "
                    "= :pa1 AND R.ID_CLIENTE = :pa2 AND P.PARCELA_PG = (SELECT MAX(P2.PARCELA_PG) "
                    "FROM LANCAMENTO_A_RECEBER_PG P2 WHERE P2.ID_LANCAMENTO_A_RECEBER = R.ID) "
                    "AND NOT (R.PARCELA > :pa3 AND EXISTS (SELECT 1 FROM LANCTO_A_REC_REFINAN B "
                    "WHERE B.ID_REFINANCIAMENTO = :pa0 AND B.ID_LANCTO = R.ID))"),
                {f, empresa, cliente, ultimaPaga});
            while (q.next()) {
                const int idCaixa = q.value(1).toInt();
                // The cash must be open for the user who recorded the payment. All payments are
                // checked in this loop before the first deletion, so one closed register stops the
                // reversal with nothing changed.
                if (idCaixa != 0 && !bankingData().CaixaFechado(q.value(3).toInt(), empresa, idCaixa)) {
                    // The cash of that day was closed since: its entries stay as they are.
                    Messages::warning(QStringLiteral(
                        "Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\n"
                        "(Para efetuar este procedimento o mesmo tem que ser aberto ou "
                        "reaberto.)"));
                    return false;
                }
                pagamentos.append({q.value(0).toInt(), idCaixa, q.value(2).toInt()});
            }
        }
        // What its payments took of a return's unidentified credit goes back to it.
        {
            // Done while the payment rows still exist, as the credits are found through their ids;
            // the deletions follow.
            QList<int> ids;
            for (const Pagamento &p : pagamentos)
                ids << p.id;
            UnidentifiedCredits::devolver(QStringLiteral("ID_LANCAMENTO_A_RECEBER_PG"), ids,
                                          empresa);
        }
        for (const Pagamento &p : pagamentos) {
            // The payment holds the reference to the cash entry, so it goes first and the entry
            // after it.
            c.execute(QStringLiteral("DELETE FROM LANCAMENTO_A_RECEBER_PG WHERE ID = :pa0"), {p.id});
            if (p.idMovimento != 0)
                c.execute(QStringLiteral("DELETE FROM CAIXA_MOVIMENTO WHERE ID = :pa0 AND "
                                         "ID_CAIXA = :pa1 AND ID_EMPRESA = :pa2"),
                          {p.idMovimento, p.idCaixa, empresa});
        }

        // The instalments the refinancing created go; those it paid come back as they were.
        c.execute(QStringLiteral("DELETE FROM COBRANCA_LANCAMENTO_A_RECEBER WHERE "
                                 "ID_LANCAMENTO_A_RECEBER IN (SELECT R.ID FROM "
                                 "LANCAMENTO_A_RECEBER R WHERE R.ID_REFINANCIAMENTO = :pa0 AND "
                                 "R.ID_EMPRESA = :pa1 AND R.ID_CLIENTE = :pa2 AND NOT EXISTS "
                                 "(SELECT 1 FROM LANCTO_A_REC_REFINAN B WHERE "
                                 "B.ID_REFINANCIAMENTO = :pa0 AND B.ID_LANCTO = R.ID))"),
                  {f, empresa, cliente});
        // Uses the same test as the charge deletion above, which had to run first because it finds
        // its rows through these instalments. An instalment with a copy is spared here and handled
        // by the loop below.
        c.execute(QStringLiteral("DELETE FROM LANCAMENTO_A_RECEBER R WHERE R.ID_EMPRESA = :pa0 "
                                 "AND R.ID_CLIENTE = :pa1 AND R.ID_REFINANCIAMENTO = :pa2 AND NOT "
                                 "EXISTS (SELECT 1 FROM LANCTO_A_REC_REFINAN B WHERE "
                                 "B.ID_REFINANCIAMENTO = :pa2 AND B.ID_LANCTO = R.ID)"),
                  {empresa, cliente, f});

        aguarde.texto(QStringLiteral("Aguarde... Retornando parcelas do financiamento."));
        // The list of columns shared by the receivables and their copies, as comma-separated text.
        // It feeds both the update and the insert below, so a column added to it is restored in
        // both cases.
        const QString colunas = colunasReceberCopiadas();
        // An instalment still there (paid in the run) takes back its columns from the copy.
        QStringList atribuicoes;
        for (const QString &coluna : colunas.split(QLatin1Char(','))) {
            const QString nome = coluna.trimmed();
            // TOTAL_HONORARIOS keeps its present value on an instalment still there, and
            // DT_ULT_PAGTO is set separately in the update, since its value depends on who made
            // the payment.
            if (nome == QLatin1String("TOTAL_HONORARIOS") || nome == QLatin1String("DT_ULT_PAGTO"))
                continue;
            // A column X becomes "X = (SELECT B.X FROM ...)". The fragments all reuse :pa1 for the
            // instalment and :pa2 for the operation, so the update's three bound values serve any
            // number of columns.
            atribuicoes << QStringLiteral("%1 = (SELECT B.%1 FROM LANCTO_A_REC_REFINAN B WHERE "
                                          "B.ID_REFINANCIAMENTO = :pa2 AND B.ID_LANCTO = :pa1)")
                               .arg(nome);
        }
        QSqlQuery copia = c.query(
            QStringLiteral("SELECT ID_LANCTO, PARCELA, PARCELA_DE FROM LANCTO_A_REC_REFINAN WHERE "
                           "ID_REFINANCIAMENTO = :pa0 ORDER BY PARCELA"),
            {f});
        while (copia.next()) {
            const int id = copia.value(0).toInt();
            aguarde.texto(QStringLiteral("Aguarde... \nRetornando parcelas do financiamento. "
                                         "Parcela:(%1 de %2)")
                              .arg(copia.value(1).toInt())
                              .arg(copia.value(2).toInt()));
            // The copy keeps the instalment's original id in ID_LANCTO, so this tells whether the
            // row survived: a survivor is updated, a missing one is inserted again.
            QSqlQuery existe = c.query(
                QStringLiteral("SELECT ID_REFINANCIAMENTO FROM LANCAMENTO_A_RECEBER WHERE ID = :pa0"),
                {id});
            if (existe.next()) {
                // One that outlived the refinancing untouched keeps what happened to it since.
                if (existe.value(0).toInt() != f)
                    continue;
                // One the run paid, or closed at what was paid: its columns as they were. It
                // belongs again to the operation that had written it, if one did.
                const bool pagaPelaExecucao = !renegociacao && copia.value(1).toInt() <= ultimaPaga;
                // With a last paid instalment of 40 in a refinancing, instalment 38 has its last
                // payment date cleared, while 43 keeps the date of the customer's own payment. In
                // a renegotiation every instalment keeps its date.
                c.execute(QStringLiteral("UPDATE LANCAMENTO_A_RECEBER SET %1, DT_ULT_PAGTO = "
                                         "%2, ID_REFINANCIAMENTO = COALESCE((SELECT "
                                         "B.ID_REFIN_ORIGEM FROM LANCTO_A_REC_REFINAN B WHERE "
                                         "B.ID_REFINANCIAMENTO = :pa2 AND B.ID_LANCTO = :pa1), 0), "
                                         "DATA_ALT = :pa0 WHERE ID = :pa1")
                              .arg(atribuicoes.join(QStringLiteral(", ")),
                                   pagaPelaExecucao ? QStringLiteral("NULL")
                                                    : QStringLiteral("DT_ULT_PAGTO")),
                          {businessClock().agora(), id, f});
            } else {
                // Builds two lists that must match column for column. From "A, DT_ULT_PAGTO,
                // TOTAL_HONORARIOS, B" the target becomes "A, DT_ULT_PAGTO, B" and the source "A,
                // CAST(NULL AS DATE), B". The replacement looks for the exact text ",
                // TOTAL_HONORARIOS", so that column must not come first in the list, nor its
                // spacing change.
                const QString destino =
                    QString(colunas).replace(QStringLiteral(", TOTAL_HONORARIOS"), QString());
                const QString origem = QString(destino).replace(
                    QStringLiteral("DT_ULT_PAGTO"), QStringLiteral("CAST(NULL AS DATE)"));
                // The row returns under its old id, so references to that id match again. Its fees
                // start at 0, and it belongs to the operation it came from, or to 0 when there was
                // none.
                c.execute(QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER (ID, %1, "
                                         "TOTAL_HONORARIOS, ID_REFINANCIAMENTO, DATA_ALT) SELECT "
                                         "ID_LANCTO, %2, 0, COALESCE(ID_REFIN_ORIGEM, 0), :pa0 "
                                         "FROM LANCTO_A_REC_REFINAN "
                                         "WHERE ID_REFINANCIAMENTO = :pa1 AND ID_LANCTO = :pa2")
                              .arg(destino, origem),
                          {businessClock().agora(), f, id});
            }
        }
        // The copies can go only now that nothing below reads them. Their removal also frees an
        // earlier operation whose instalments this one had taken over, as refinanciamentoSeguinte
        // searches these rows.
        c.execute(QStringLiteral("DELETE FROM LANCTO_A_REC_REFINAN WHERE ID_REFINANCIAMENTO = :pa0"),
                  {f});

        // A refinancing through the bank loses its statement credits and their links.
        QSqlQuery extratos = c.query(
            QStringLiteral("SELECT E.ID, E.ID_BANCO_CONTA, E.DATA FROM BANCO_CONTA_EXTRATO E JOIN "
                           "LANCTO_A_REC_REFIN_BANCO L ON L.ID_EXTRATO = E.ID WHERE "
                           "L.ID_REFINANCIAMENTO = :pa0"),
            {f});
        QList<std::pair<int, QDate>> dias;
        QList<int> ids;
        while (extratos.next()) {
            ids << extratos.value(0).toInt();
            const std::pair<int, QDate> dia{extratos.value(1).toInt(), extratos.value(2).toDate()};
            // Each account and day is kept once: three credits on one account on the same day lead
            // to a single balance recalculation.
            if (!dias.contains(dia))
                dias << dia;
        }
        if (!ids.isEmpty())
            aguarde.texto(QStringLiteral("Aguarde... \nApando lançamentos do Extrato Bancário."));
        // The links point at the statement rows, so they are deleted first. The balances are
        // redone after both deletions, when the credits no longer count.
        c.execute(QStringLiteral("DELETE FROM LANCTO_A_REC_REFIN_BANCO WHERE ID_REFINANCIAMENTO = :pa0"),
                  {f});
        for (int id : ids)
            c.execute(QStringLiteral("DELETE FROM BANCO_CONTA_EXTRATO WHERE ID = :pa0"), {id});
        // From each day through the account's last saved one: a day left without rows keeps
        // no saved balance, and the later days no longer count the credits.
        for (const auto &[conta, dia] : dias)
            bankingData().RefazSaldoContaAPartirDe(conta, empresa, dia);

        // The control row stays as history. Its DESFEITO of 'S' is what makes the list show it as
        // reversed and blocks a second reversal.
        c.execute(QStringLiteral(" Update LANCTO_A_REC_CONTRREFI SET  ID_USUARIO_DESFEZ = :pa0, "
                                 "DESFEITO = 'S' Where ID = :pa1"),
                  {usuario, f});
        // Undone only with its audit row (the audit service told the user).
        if (!clientSession().ExecutaSQLLog(
                usuario, QStringLiteral("D"),
                QStringLiteral("Desfazer o Refinanciamento Cliente:%1 Nº Contrato "
                               "Venda:%2 Qtd.Parcelas:%3 Saldo Devedor:%4")
                    .arg(cliente)
                    .arg(contrato)
                    .arg(quantidade)
                    .arg(Format::formatFloat(QStringLiteral("0.00"), saldo)),
                businessClock().agora(), QStringLiteral("Contas a Receber/Refinanciamento")))
            abortSilently();
        tx.commit();
        return true;
    } catch (const Error &e) {
        // The user sees the error here and the caller gets false, so it shows no success message
        // and just reloads the list.
        Messages::postingFailed(e, QStringLiteral("Atenção...\nOcorreu um erro ao excluir "
                                                  "parcelas do refinanciamento!\n"));
        return false;
    }
}

// A look-up other screens open: registered so that what holds for every searching screen is
// checked on it too.
static const bool registeredTfConsultaRefinanciamento = ScreenRegistry::add<TfConsultaRefinanciamento>();
