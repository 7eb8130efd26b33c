/*
 * Settles and reverses payments of titles for either ledger; the Livro passed in supplies table
 * names, side and recalculation. gravarBaixa does a settlement in one transaction: it locks the
 * balance, checks the amounts, writes the cash movement and statement row, then the payment, audit
 * and title totals. A reversal starts with pagamentoAEstornar, which reads the payment and asks
 * permission, and ends in estornar, which undoes those writes under its own transaction. The
 * statement rows carry no link to their charges row, so the texts written by lancarExtratoLote and
 * searched by linhaDeEncargos must stay in step. CreditoNaoIdentificado keeps, across the payments
 * of a settlement, how much of an accepted bank credit is used or pending.
 */
#include "finance/accounts/Settlement.h"

#include "core/FormSession.h"
#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "core/SenhaMaster.h"
#include "core/Utilities.h"
#include "finance/accounts/receivables/ReceivableCharges.h"
#include "finance/accounts/reports/ParamRelFinanceiro.h"
#include "finance/banking/bank/CadBancoContaExtrato.h"
#include "finance/banking/bank/UnidentifiedCredits.h"
#include "finance/banking/BankingData.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/RadioGroup.h"
#include "data/BusinessClock.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// The database's refusals name the payment rows of either ledger in the user's words.
const bool nomesDosPagamentos = [] {
    // The bool exists only to make this lambda run while the program's static objects are
    // initialised.
    nomearTabela(QStringLiteral("LANCAMENTO_A_RECEBER_PG"),
                 QStringLiteral("pagamentos de contas a receber"));
    nomearTabela(QStringLiteral("LANCAMENTO_A_PAGAR_PG"),
                 QStringLiteral("pagamentos de contas a pagar"));
    return true;
}();

} // namespace

namespace Settlement {

using ParamRelFinanceiro::dataTexto;

// The null string is a signal: linhaDeEncargos then expects the charges row to carry the
// principal's own document. A ledger whose charges rows have another document must override this
// and return exactly that text, since the row is found by equality.
QString Livro::documentoJuros(SqlConnection &, int, int) const
{
    return QString();
}

// The four texts are filled by position, so reordering the members of Textos would silently swap
// them. The name serves twice; only the last text gets the prefix that marks it as a bank entry.
Textos textosTela(const QString &nome, const QString &historico)
{
    return {nome, historico, nome, QStringLiteral("EXTRATO BANCO/") + historico};
}

// Joins due date, instalment and document number: instalment 2 of 5 of document 123 gives "V.",
// the date, then " P.Nº2/5 123". The cut at 39 characters falls on the end, so a long document
// number is what gets lost. lancarExtratoLote cuts whatever document it receives again, to 30.
QString documentoExtrato(const Titulo &t)
{
    return (QStringLiteral("V.") + dataTexto(t.vencimento) + QStringLiteral(" P.Nº")
            + QStringLiteral("%1/%2 %3").arg(t.parcela).arg(t.parcelaDe).arg(t.numDocumento))
        .left(39);
}

int usuarioAtual()
{
    return FormSession::loggedUser().id;
}

// The dialog is a local object, so its texts must be set before exec and nothing of it survives
// the call.
void janela(const QString &texto, const QString &modulo)
{
    Messages::bringApplicationToFront();
    TfrmMensagem j;
    j.lblMensagem->setText(texto);
    j.sLabelVias->setText(QStringLiteral("Korva - Brenta"));
    j.sLabel009Mens->setText(modulo);
    j.BBOK->setVisible(true);
    ModalRunner::exec(&j);
}

QString mensagemJaSaldado()
{
    return QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser mais pago.");
}

QString mensagemMaiorQueSaldo()
{
    return QStringLiteral("Atenção...\nPara pagar um valor maior que o Saldo, jogue o acréscimo "
                          "em Juros ou Multa.");
}

QString mensagemDescontoMaiorQueSaldo()
{
    return QStringLiteral("Atenção...\nO valor do Desconto não pode ser maior que o Saldo.");
}

QString mensagemValorNaoPositivo()
{
    return QStringLiteral("Atenção...\nNão é permitido pagamento menor ou igual a zero (0).");
}

// The query must return the balance in its first column and take the lock itself, and the caller
// must already be inside a transaction, or the lock would not last until the payment is written.
// The balance is rounded before the test, so a leftover of 0.004 counts as settled and is refused
// with the text in jaSaldado. The result is therefore at least 0.01.
double travarSaldo(const QString &sql, const QVariantList &params, const QString &jaSaldado)
{
    const std::optional<QSqlRecord> linha = lerComTrava(*serverConnections().Conexao, sql, params);
    if (!linha)
        throw ConflitoDeAtualizacao(); // removed by another workstation
    const double saldo = Format::roundHalfAway(linha->value(0).toDouble(), 2);
    if (!(saldo > 0))
        throw RecusaDaPostagem(jaSaldado);
    return saldo;
}

void conferirSaldo(double saldo, double valor, double acrescimos, double desconto)
{
    // Comparing whole cents keeps binary fractions out of the tests: sums such as 0.1 + 0.2 would
    // otherwise exceed 0.3 and refuse an exact payment.
    const auto centavos = [](double v) { return qRound64(Format::roundHalfAway(v, 2) * 100); };
    // A discount above what is owed would make a negative payment and a negative cash entry.
    if (centavos(valor) <= 0)
        throw RecusaDaPostagem(mensagemValorNaoPositivo());
    // Charges do not make room for a discount beyond the balance: the discount would give
    // back more than the title owes.
    if (centavos(desconto) > 0 && centavos(desconto) > centavos(saldo))
        throw RecusaDaPostagem(mensagemDescontoMaiorQueSaldo());
    // The allowance is worked out from separately rounded parts, which is why cortado rounds
    // charges up and the discount down when it splits a payment.
    if (centavos(valor) > centavos(saldo) + centavos(acrescimos) - centavos(desconto))
        throw RecusaDaPostagem(mensagemMaiorQueSaldo());
}

// Holds the title first and the payment second, and must run inside the caller's transaction. The
// result of the title's lock is not looked at; it is the missing payment row, for instance one
// already reversed elsewhere, that refuses the reversal.
void travarEstorno(const QString &tabelaPagamentos, int idPagamento, const QString &titulo,
                   const QVariantList &params)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    lerComTrava(conexao, titulo, params);
    const QString pagamento = QStringLiteral("SELECT ID FROM %1 WHERE ID = :pa0 WITH LOCK");
    if (!lerComTrava(conexao, pagamento.arg(tabelaPagamentos), {idPagamento}))
        throw RecusaDaPostagem(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
}

QString mensagemPossuiPagamentos()
{
    return QStringLiteral("Atenção...\nLançamento possui pagamentos. Estorne-os antes de excluir.");
}

// The ledger's own deletion comes in as a callback and runs in the same transaction as the checks.
// True means committed. A false from the callback returns without a commit and without a message
// here, so the callback has to tell the user itself; an Error is shown and also gives false.
bool excluirTitulo(const Livro &livro, int idTitulo, int idEmpresa,
                   const std::function<bool()> &excluir)
{
    try {
        SqlConnection &conexao = *serverConnections().Conexao;
        SqlTransaction tx(conexao);
        if (!lerComTrava(conexao,
                         QStringLiteral("SELECT ID FROM %1 WHERE ID = :pa0 AND ID_EMPRESA = :pa1 "
                                        "WITH LOCK")
                             .arg(livro.nomes.tabelaTitulos),
                         {idTitulo, idEmpresa}))
            throw RecusaDaPostagem(
                QStringLiteral("Atenção...\nEste lançamento foi excluído em outra estação de "
                               "trabalho."));
        // Asked only after the title is locked: a settlement that needs the same title's lock
        // cannot slip a payment in between this question and the deletion.
        if (conexao.exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :pa0 AND ID_EMPRESA = :pa1")
                               .arg(livro.nomes.tabelaPagamentos, livro.nomes.colunaTitulo),
                           {idTitulo, idEmpresa}))
            throw RecusaDaPostagem(mensagemPossuiPagamentos());
        if (!excluir())
            return false;
        tx.commit();
        return true;
    } catch (const Error &e) {
        Messages::postingFailed(e, QStringLiteral("Erro ao Excluir : \n"));
        return false;
    }
}

// Makes the audit record a condition of the posting: when it could not be written, the abort
// leaves the caller before its commit, so no payment is made or reversed without its trace.
void exigirAuditoria(bool gravou)
{
    if (!gravou)
        abortSilently();
}

// Describes the first colunas fields of the current row as name and value, for example "ID:7 |
// PARCELA_PG:2 | ", with the separator after the last one too. The query must already stand on a
// row. Dates go through dataTexto so that the text does not depend on Qt's default conversion.
QString textoAuditoria(const QSqlQuery &linha, int colunas)
{
    const QSqlRecord nomes = linha.record();
    QString texto;
    for (int i = 0; i < colunas; ++i) {
        const QVariant v = linha.value(i);
        texto += nomes.fieldName(i) + QLatin1Char(':')
                 + (v.metaType().id() == QMetaType::QDate ? dataTexto(v.toDate()) : v.toString())
                 + QStringLiteral(" | ");
    }
    return texto;
}

// Reads and asks, but writes nothing. The query must take the payment's id as its one parameter
// and return ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA and VALOR under those names. An empty result
// means the row was missing, belongs to another user or the password was not given. No lock is
// taken here, which is why estornar checks again that the payments still exist.
std::optional<PagamentoAEstornar> pagamentoAEstornar(const QString &sql, int idPagamento,
                                                     const QString &observacao)
{
    PagamentoAEstornar p;
    p.linha = serverConnections().Conexao->query(sql, {idPagamento});
    // A reference, not a copy: the query travels back in p.linha still standing on the row, so the
    // caller can read further columns from it.
    QSqlQuery &q = p.linha;
    if (!q.next()) {
        Messages::warning(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        return std::nullopt;
    }
    const QSqlRecord colunas = q.record();
    p.usuario = q.value(colunas.indexOf(QStringLiteral("ID_USUARIO"))).toInt();
    p.idMovimento = q.value(colunas.indexOf(QStringLiteral("ID_CAIXA_MOVIMENTO"))).toInt();
    p.idCaixa = q.value(colunas.indexOf(QStringLiteral("ID_CAIXA"))).toInt();
    // The position of VALOR doubles as the number of columns to describe, so the audit text holds
    // what the query selects before VALOR and not the amount itself. Moving VALOR in the SELECT
    // changes what is audited.
    const int colunaValor = colunas.indexOf(QStringLiteral("VALOR"));
    p.valor = q.value(colunaValor).toDouble();
    p.texto = textoAuditoria(q, colunaValor);
    // Tested before the password is asked, so the master password does not open the way to another
    // user's payment: the cash movement to be undone belongs to the user who settled.
    if (p.usuario != usuarioAtual()) {
        Messages::warning(QStringLiteral("Atenção...\nO USUÁRIO que baixou (Usuário Id:%1) não é o "
                                         "mesmo que esta tentando Estornar.")
                              .arg(p.usuario));
        Messages::warning(observacao
                          + QStringLiteral("\nAbra o Caixo do Usuário Id:%1para "
                                           "efetuar o procedimento de Estorno.")
                                .arg(p.usuario));
        return std::nullopt;
    }
    if (!askMasterPassword(nullptr, QStringLiteral("Estornar o pagamento de R$ %1").arg(Format::formatFloat(QStringLiteral("#,##0.00"), p.valor))))
        return std::nullopt;
    return p;
}

// When the dialog is closed without confirmation, destino keeps the value the caller gave it and
// the result is false.
bool escolherDestino(Destino &destino)
{
    TfParamRelDinamico escolha;
    // It chooses where the money goes, not a report: its box says so, as the batch
    // settlement's does.
    escolha.rgTipoParam->setTitle(QStringLiteral("  Escolher onde lançar : "));
    // The dialog's own options must go before these two are added, because the choice is read back
    // by index.
    escolha.rgTipoParam->clear();
    escolha.rgTipoParam->addItem(QStringLiteral("Lançar no Caixa Tesouraria"));
    escolha.rgTipoParam->addItem(QStringLiteral("Lançar no Movimento Bancário"));
    escolha.rgTipoParam->setItemIndex(0);
    ModalRunner::exec(&escolha);
    if (!escolha.bConfirmado)
        return false;
    // Index 1 is the bank only because it was added second; any other index falls to the cash
    // book.
    destino = escolha.rgTipoParam->itemIndex() == 1 ? Destino::Banco : Destino::Caixa;
    return true;
}

// Opens the statement entry dialog filled with the payment's data and returns the account and row
// the user confirmed. gravarBaixa takes an id of 0 as a cancelled dialog and gives up the whole
// payment.
Extrato lancarExtratoDialogo(const Livro &livro, double valor, const QString &descricao,
                             const QString &documento, const QDate &data, int idPlanoConta,
                             int numCheque)
{
    const bool debito = livro.nomes.natureza == QLatin1String("D");
    TfCadBancoContaExtrato extrato;
    extrato.bPagar_Baixar = false;
    extrato.bInserir = true;
    extrato.sSinal = livro.nomes.sinalExtrato;
    extrato.iID = 0;
    extrato.setWindowTitle(livro.nomes.tituloExtrato);
    extrato.setValor(valor);
    extrato.sDescricao = descricao;
    extrato.sNumDocumento = documento;
    extrato.sDataPagamento = data;
    extrato.iID_Plano_Conta = idPlanoConta;
    extrato.iNum_Cheque_Emitido = numCheque;
    // A debit's number is that of the own cheque the payment names, already in its cheque
    // book.
    if (debito)
        extrato.bVerificaCheque = false;
    extrato.mostrarConta(true);
    ModalRunner::exec(&extrato);
    // Unconfirmed, the link stays 0: it must never name a row of another movement.
    if (!extrato.bConfirmar)
        return {};
    // Both ids are taken from the dialog's own label and dataset after it closes, so they have to
    // be read while the local object still exists.
    return {extrato.DBTextIDBancoConta->text().toInt(),
            extrato.dsPrinc()->fieldByName(QStringLiteral("ID"))->asInteger()};
}

// Writes statement rows without a dialog, for a caller that already holds a transaction. Paying
// 110.00 with 10.00 of charges gives a principal row of 100.00 and a "JUROS/" row of 10.00;
// without charges a single row carries the full amount. Only the principal's id is returned, so
// the second row is found again by linhaDeEncargos through its texts, date and amount.
Extrato lancarExtratoLote(const Livro &livro, int idBancoConta, int idPlanoConta,
                          int idPlanoContaJuros, const QString &nome, const QString &documento,
                          const QString &documentoJuros, const QDate &data, double valorPagar,
                          double encargos)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    const bool debito = livro.nomes.natureza == QLatin1String("D");
    // The amount goes to one side and zero to the other, according to the ledger. That lets
    // linhaDeEncargos add the two columns and get the value without knowing the side.
    auto linha = [&](const QString &descricao, const QString &doc, int plano, double valor) {
        const int id = serverConnections().GenID(QStringLiteral("BANCO_CONTA_EXTRATO"));
        valor = Format::roundHalfAway(valor, 2);
        conexao.execute(
            QStringLiteral("INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, ID_PLANO_CONTA, "
                           "TIPO, DESCRICAO, DOCUMENTO, DATA, NUM_CHEQUE, VALOR_CREDITO, "
                           "VALOR_DEBITO, CONCILIADO, DATA_ALT) VALUES (:pa0, :pa1, :pa2, :pa3, "
                           ":pa4, :pa5, :pa6, 0, :pa7, :pa8, 'S', :pa9)"),
            {id, idBancoConta, plano, livro.nomes.natureza, descricao.left(80), doc.left(30),
             data, debito ? 0.0 : valor, debito ? valor : 0.0, businessClock().agora()});
        return id;
    };
    // Rounded before the test, so charges below half a cent make no second row and stay in the
    // principal.
    encargos = Format::roundHalfAway(encargos, 2);
    // The principal has to take its id first: the reversal looks for the charges among rows with a
    // higher id.
    const int principal =
        linha(nome, documento, idPlanoConta, encargos > 0 ? valorPagar - encargos : valorPagar);
    if (encargos > 0)
        linha(QStringLiteral("JUROS/") + nome, documentoJuros, idPlanoContaJuros, encargos);
    return {idBancoConta, principal};
}

// Finds the charges row that goes with a principal, or returns an invalid value when the principal
// is gone or covers the whole payment. A payment of 110.00 whose principal row holds 100.00 leads
// to a search for 10.00. The description is rebuilt as "JUROS/" plus the stored one and cut at 80,
// which equals what lancarExtratoLote wrote even when the name was long. If several rows match,
// the lowest id after the principal is taken.
QVariant linhaDeEncargos(SqlConnection &conexao, int idExtrato, double valorPago,
                         const QString &documentoJuros)
{
    QSqlQuery linha = conexao.query(
        QStringLiteral("SELECT ID_BANCO_CONTA, DATA, TIPO, DESCRICAO, DOCUMENTO, "
                       "COALESCE(VALOR_CREDITO, 0) + COALESCE(VALOR_DEBITO, 0) FROM "
                       "BANCO_CONTA_EXTRATO WHERE ID = :pa0"),
        {idExtrato});
    if (!linha.next())
        return {};
    // The charges went to a row of their own: what the payment paid beyond the principal.
    const double encargos = Format::roundHalfAway(valorPago - linha.value(5).toDouble(), 2);
    // A payment entered as one row for its full amount gives zero here, so no unrelated interest
    // row is searched for.
    if (encargos <= 0)
        return {};
    // Written right after the principal, on the same account, day and side.
    return conexao.value(
        QStringLiteral("SELECT FIRST 1 ID FROM BANCO_CONTA_EXTRATO WHERE ID > :pa0 AND "
                       "ID_BANCO_CONTA = :pa1 AND DATA = :pa2 AND TIPO = :pa3 AND "
                       "DESCRICAO = :pa4 AND DOCUMENTO = :pa5 AND COALESCE(VALOR_CREDITO, 0) "
                       "+ COALESCE(VALOR_DEBITO, 0) = :pa6 ORDER BY ID"),
        {idExtrato, linha.value(0), linha.value(1), linha.value(2).toString(),
         (QStringLiteral("JUROS/") + linha.value(3).toString()).left(80),
         documentoJuros.isNull() ? linha.value(4).toString() : documentoJuros.left(30),
         encargos});
}

// Removes the payment's statement row with its companions, then redoes the account's balances from
// that day. valorPago must be the total of all payments linked to the row, or the charges would be
// worked out wrongly. A row that no longer exists ends the call without touching anything.
void excluirExtratoDoPagamento(SqlConnection &conexao, int idExtrato, int empresa,
                               double valorPago, const QString &documentoJuros)
{
    QSqlQuery linha = conexao.query(
        QStringLiteral("SELECT ID_BANCO_CONTA, DATA, DOCUMENTO FROM BANCO_CONTA_EXTRATO WHERE "
                       "ID = :pa0"),
        {idExtrato});
    if (!linha.next())
        return; // removed on the statement already
    const int conta = linha.value(0).toInt();
    const QDate dia = linha.value(1).toDate();
    const QString documento = linha.value(2).toString();
    // Both companions are looked up before any deletion, because linhaDeEncargos reads the
    // principal row to know what to search for.
    const QVariant companheira = linhaDeEncargos(conexao, idExtrato, valorPago, documentoJuros);
    // The bank's fee a return debited beside its credit.
    const QVariant tarifa = conexao.value(
        QStringLiteral("SELECT FIRST 1 ID FROM BANCO_CONTA_EXTRATO WHERE ID > :pa0 AND "
                       "ID_BANCO_CONTA = :pa1 AND DATA = :pa2 AND DOCUMENTO = :pa3 AND "
                       "TIPO = 'D' AND DESCRICAO STARTING WITH :pa4 ORDER BY ID"),
        {idExtrato, conta, dia, documento, QStringLiteral("TARIFAS DE COBRANÇA - RETORNO")});
    conexao.execute(QStringLiteral("DELETE FROM BANCO_CONTA_EXTRATO WHERE ID = :pa0"), {idExtrato});
    for (const QVariant &outra : {companheira, tarifa}) {
        // A search that found nothing leaves an invalid or null value, which must not reach the
        // DELETE as an id.
        if (outra.isValid() && !outra.isNull())
            conexao.execute(QStringLiteral("DELETE FROM BANCO_CONTA_EXTRATO WHERE ID = :pa0"),
                            {outra});
    }
    bankingData().RefazSaldoContaAPartirDe(conta, empresa, dia);
}

// True means the settlement may go on, either because the date is within the limit or because the
// master password was given. emLote changes only the wording of the warning. The check writes
// nothing and must come before the posting.
bool confirmarDataSeguranca(const QDate &pagamento, int limite, bool emLote)
{
    const QDate hoje = businessClock().agora().date();
    if (!ReceivableCharges::exigeSenha(pagamento, hoje, limite))
        return true;
    const int d = ReceivableCharges::distanciaHoje(pagamento, hoje);
    const QString inicio = QStringLiteral("Atenção... Segurança no modulo \"Caixa\"\n"
                                          "Os dias de segurança foram ultrapassados.\n");
    Messages::warning(inicio
                      + (emLote ? QStringLiteral("Dias : (%1)").arg(d)
                                : QStringLiteral("Diferença de dias comparado a hoje : (%1)").arg(d))
                      + QStringLiteral("\nSerá necessário senha para proceguir a baixa."));
    if (askMasterPassword(nullptr, QStringLiteral("Baixar com data além dos dias de segurança (%1)").arg(Format::formatDate(QStringLiteral("dd/mm/yyyy"), pagamento))))
        return true;
    janela(QStringLiteral("OPERAÇÃO ABORTADA !!!\nSenha incorreta."),
           QStringLiteral("Modulo - CAIXA"));
    return false;
}

// Returns the new payment's id, and only after the commit. Refusals, a cancelled statement and a
// failed audit leave as exceptions, which are not caught here, so the caller must be ready for
// them. The balance is locked before anything is written and the recalculation comes last, so the
// title's totals change together with the payment.
int gravarBaixa(const Livro &livro, const Baixa &baixa, const AposGravar &aposGravar)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    const Pagamento &p = baixa.pagamento;
    const Textos &textos = baixa.textos;
    const int usuario = usuarioAtual();
    SqlTransaction tx(conexao);
    // What the screen read may be stale: another workstation may have paid the title since.
    // Its balance counts as it stands now, held until this payment commits.
    conferirSaldo(livro.travarSaldo(baixa.titulo.id, baixa.titulo.idEmpresa), p.valor,
                  p.juros + p.multa + p.outros + p.honorarios, p.desconto);
    // The movement carries the payment's day with the present time, so a payment dated last week
    // is entered on that day and not today.
    const QDateTime quando(p.data, businessClock().agora().time());
    const int idCaixa =
        bankingData().RetornaID_CaixaDiaPorUsuario(p.data, baixa.titulo.idEmpresa, usuario);
    const bool credito = livro.nomes.natureza == QLatin1String("C");
    int idMovimento = 0;
    Extrato extrato;
    if (baixa.destino == Destino::Caixa) {
        idMovimento = bankingData().VincularAOCaixa(
            usuario, baixa.titulo.idEmpresa, baixa.idPlanoConta, quando, textos.descricaoCaixa,
            textos.historicoCaixa, livro.nomes.natureza, credito ? p.valor : 0,
            credito ? 0 : p.valor);
    } else {
        // A payment through the bank still gets a cash movement, but with zero on both sides: it
        // leaves a trace and a link without changing the cash total.
        idMovimento = bankingData().VincularAOCaixa(
            usuario, baixa.titulo.idEmpresa, baixa.idPlanoConta, quando, textos.descricaoBanco,
            textos.historicoBanco, livro.nomes.natureza, 0, 0);
        if (baixa.lancarExtrato) {
            extrato = baixa.lancarExtrato();
            // The statement dialog cancelled: the payment is not made either (nothing of it is
            // written), or the title would be paid by money that is nowhere.
            if (extrato.id <= 0)
                abortSilently();
        }
        // A payment dated before days whose balances are saved changes every one of them.
        if (extrato.conta > 0)
            bankingData().RefazSaldoContaAPartirDe(extrato.conta, baixa.titulo.idEmpresa, p.data);
    }
    // Numbered while the title's balance is held, so two workstations settling the same title do
    // not take the same number. A title whose last payment was 2 gets 3.
    const int parcelaPg = livro.ultimaParcelaPg(baixa.titulo.id, baixa.titulo.idEmpresa) + 1;
    const int idPagamento = serverConnections().GenID(livro.nomes.tabelaPagamentos);
    QList<std::pair<QString, QVariant>> colunas{
        {QStringLiteral("ID"), idPagamento},
        {livro.nomes.colunaTitulo, baixa.titulo.id},
        {QStringLiteral("ID_EMPRESA"), baixa.titulo.idEmpresa},
        {QStringLiteral("ID_TIPO_PAGAMENTO"), p.idTipoPagamento},
        {QStringLiteral("ID_USUARIO"), usuario},
        {QStringLiteral("ID_CAIXA"), idMovimento == 0 ? 0 : idCaixa},
        {QStringLiteral("ID_CAIXA_MOVIMENTO"), idMovimento},
        {QStringLiteral("ID_BANCO_CONTA_EXTRATO"), extrato.id},
        {QStringLiteral("PARCELA_PG"), parcelaPg},
        {QStringLiteral("DT_PAGAMENTO"), p.data},
        {QStringLiteral("VALOR"), p.valor},
        {QStringLiteral("TAXA_DESCONTO"), p.taxaDesconto},
        {QStringLiteral("VALOR_DESCONTO"), p.desconto},
        {QStringLiteral("TAXA_JUROS"), p.taxaJuros},
        {QStringLiteral("VALOR_JUROS"), p.juros},
        {QStringLiteral("TAXA_MULTA"), p.taxaMulta},
        {QStringLiteral("VALOR_MULTA"), p.multa},
        // Other charges the amount carries count among the title's charges, or the balance
        // would go below zero by them.
        {QStringLiteral("TAXA_OUTROS"), p.taxaOutros},
        {QStringLiteral("VALOR_OUTROS"), p.outros},
        {QStringLiteral("DIAS_PG"), DiasEntreDatas(baixa.titulo.vencimento, p.data)},
    };
    // The ledger's own columns must join before the statement is built below, since names, markers
    // and values are all drawn from this one list.
    colunas += livro.colunasProprias(p, baixa.idPlanoConta);
    QStringList nomesColunas, marcas;
    QVariantList valores;
    for (const auto &[nome, valor] : colunas) {
        // The marker uses the count of names before this one is added, so the first column gets
        // :pa0. Swapping this line with the next would start at :pa1 and shift every marker away
        // from its value.
        marcas << QStringLiteral(":pa%1").arg(nomesColunas.size());
        nomesColunas << nome;
        valores << valor;
    }
    conexao.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(livro.nomes.tabelaPagamentos, nomesColunas.join(QStringLiteral(", ")),
                             marcas.join(QStringLiteral(", "))),
                    valores);
    if (baixa.auditar)
        exigirAuditoria(clientSession().ExecutaSQLLog(usuario, QStringLiteral("I"),
                                                      QString::number(idPagamento),
                                                      businessClock().agora(),
                                                      livro.nomes.tabelaAuditoria));
    // Runs once the payment has an id but before the commit, so whatever it writes on the same
    // connection stands or falls with the payment, and an exception from it cancels everything.
    if (aposGravar)
        aposGravar(idPagamento, extrato);
    // Has to follow the insertion and the callback, so that the title is worked out with the new
    // payment in place.
    livro.recalcular(baixa.titulo.id, baixa.titulo.idEmpresa);
    tx.commit();
    return idPagamento;
}

// Defined here, where UnidentifiedCredits.h gives the full Credito type that the unique_ptr needs
// to delete it.
CreditoNaoIdentificado::CreditoNaoIdentificado() = default;
CreditoNaoIdentificado::~CreditoNaoIdentificado() = default;

bool CreditoNaoIdentificado::oferecer(int idEmpresa, int idCliente, const QString &cliente,
                                      double total, bool restoEmDinheiro)
{
    total = Format::roundHalfAway(total, 2);
    if (!(total > 0))
        return false;
    for (const UnidentifiedCredits::Credito &c : UnidentifiedCredits::emAberto(idEmpresa, total)) {
        if (!Messages::confirm(UnidentifiedCredits::pergunta(c, total, restoEmDinheiro)))
            continue;
        // Copied because the list being walked is a temporary that ends with the loop.
        m_credito = std::make_unique<UnidentifiedCredits::Credito>(c);
        m_idCliente = idCliente;
        m_cliente = cliente;
        m_aUsar = std::min(c.disponivel, total);
        const double sobra = Format::roundHalfAway(c.disponivel - total, 2);
        // The rest is one customer's only when the settlement is of one customer.
        if (sobra > 0 && idCliente > 0
            && Messages::confirm(UnidentifiedCredits::perguntaSobra(sobra, cliente)))
            m_haver = sobra;
        return true;
    }
    return false;
}

bool CreditoNaoIdentificado::aceito() const
{
    return m_credito != nullptr;
}

int CreditoNaoIdentificado::idExtrato() const
{
    return m_credito ? m_credito->idExtrato : 0;
}

// Tells how much of valor the credit can still pay, without reserving it. With 100.00 to use,
// 60.00 used and 10.00 pending, 30.00 is left, so asking for 50.00 gives 30.00 and asking for
// 20.00 gives 20.00. Without an accepted credit it is zero.
double CreditoNaoIdentificado::cobre(double valor) const
{
    if (!m_credito)
        return 0;
    const double resta = Format::roundHalfAway(m_aUsar - m_usado - m_pendente, 2);
    return std::max(0.0, std::min(Format::roundHalfAway(valor, 2), resta));
}

// Scales a payment down to the part the credit covers; one that already fits comes back unchanged.
// Cut from 110.00 to 55.00, charges of 3.33 become 1.67 and a discount of 3.33 becomes 1.66.
// Rounding in those directions keeps the part within the limit of conferirSaldo whenever the whole
// was within it. The rates are copied as they are.
Pagamento CreditoNaoIdentificado::cortado(const Pagamento &p, double valor)
{
    valor = Format::roundHalfAway(valor, 2);
    if (!(p.valor > valor))
        return p;
    const double f = valor / p.valor;
    // The small margin keeps an exact cent exact: 500.0000001 from floating point must give 5.00,
    // not 5.01. The discount's rounding needs the same margin the other way.
    const auto acima = [f](double v) { return std::ceil(v * f * 100 - 1e-6) / 100; };
    const auto abaixo = [f](double v) { return std::floor(v * f * 100 + 1e-6) / 100; };
    Pagamento c = p;
    c.valor = valor;
    c.juros = acima(p.juros);
    c.multa = acima(p.multa);
    c.outros = acima(p.outros);
    c.honorarios = acima(p.honorarios);
    c.desconto = abaixo(p.desconto);
    return c;
}

Extrato CreditoNaoIdentificado::tomar(double valor)
{
    // What the settlement still takes, and the customer's credit with the first payment.
    const bool comHaver = !m_haverGuardado && !m_haverPendente && m_haver > 0;
    const Extrato e = UnidentifiedCredits::tomar(*m_credito, valor + (comHaver ? m_haver : 0));
    m_pendente = Format::roundHalfAway(m_pendente + valor, 2);
    m_haverPendente = m_haverPendente || comHaver;
    return e;
}

// Links the payment just written to the credit, so it must come after tomar and after the payment
// has its id. The customer's part goes with the first payment registered and zero with the
// following ones, or it would be recorded more than once.
void CreditoNaoIdentificado::registrar(const QString &colunaPagamento, int idPagamento,
                                       double valor)
{
    const bool comHaver = m_haverPendente && !m_haverRegistrado;
    UnidentifiedCredits::registrar(*m_credito, colunaPagamento, idPagamento, valor,
                                   comHaver ? m_haver : 0.0, m_idCliente, m_cliente);
    m_haverRegistrado = m_haverRegistrado || comHaver;
}

// Must be called after each attempt, with the outcome of its transaction. If saved, the pending
// amount becomes used; if not, it is simply dropped, so cobre offers it again and the next tomar
// takes the customer's part anew.
void CreditoNaoIdentificado::concluir(bool gravado)
{
    if (gravado) {
        m_usado = Format::roundHalfAway(m_usado + m_pendente, 2);
        m_haverGuardado = m_haverGuardado || m_haverPendente;
    }
    m_pendente = 0;
    m_haverPendente = m_haverRegistrado = false;
}

// pagamentos lists every payment to undo, while pg gives the user and the cash movement they
// share. True comes only after the commit; each early false leaves the transaction uncommitted, so
// the rows already deleted in it are not lost.
bool estornar(const Livro &livro, const PagamentoAEstornar &pg, int idEmpresa,
              const QList<Estorno> &pagamentos, const PassosEstorno &passos)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    return gravarOuAvisar(
        [&] {
            SqlTransaction tx(conexao);
            // Every payment the reversal undoes, and its title, is held first: another
            // workstation may be reversing or paying one of them.
            const QString titulo = QStringLiteral("SELECT ID FROM %1 WHERE ID = :pa0 AND "
                                                  "ID_EMPRESA = :pa1 WITH LOCK")
                                       .arg(livro.nomes.tabelaTitulos);
            for (const Estorno &p : pagamentos)
                travarEstorno(livro.nomes.tabelaPagamentos, p.id, titulo, {p.idTitulo, idEmpresa});
            // The caller's last chance to refuse, with the rows already held and none of them
            // deleted yet.
            if (passos.antesDeExcluir && !passos.antesDeExcluir())
                return false;
            // The payment rows go first, by name: the movement cannot be removed while they
            // name it, and nothing removes them unseen. The placeholder movement 0 carries
            // every payment made without the cash book and stays.
            const QString excluir =
                QStringLiteral("DELETE FROM %1 WHERE ID = :pa0").arg(livro.nomes.tabelaPagamentos);
            for (const Estorno &p : pagamentos)
                conexao.execute(excluir, {p.id});
            if (pg.idMovimento != 0) {
                double valor = 0;
                // The movement may stand for several payments, so it is undone by their sum: 60.00
                // and 50.00 take 110.00 out at once.
                for (const Estorno &p : pagamentos)
                    valor += p.valor;
                if (!bankingData().DesvincularAOCaixa(pg.usuario, idEmpresa, pg.idCaixa,
                                                      pg.idMovimento, QStringLiteral("D"),
                                                      Format::roundHalfAway(valor, 2)))
                    return false; // told by the cash book (closed cash)
            }
            // The money that went to a bank leaves its statement, and the saved balances from
            // that day on no longer count it.
            QList<int> extratos;
            // Payments made together can name the same statement row; it is listed once so that it
            // is removed once, and payments without a statement are passed over.
            for (const Estorno &p : pagamentos) {
                if (p.idExtrato > 0 && !extratos.contains(p.idExtrato))
                    extratos << p.idExtrato;
            }
            for (int idExtrato : extratos) {
                // Adds up what all payments on this row paid, because the charges are the
                // difference from the principal. Two payments of 60.00 and 50.00 on a row of
                // 100.00 give charges of 10.00; either payment alone would give none.
                double pago = 0;
                int idTitulo = 0;
                for (const Estorno &p : pagamentos) {
                    if (p.idExtrato == idExtrato) {
                        pago += p.valor;
                        idTitulo = p.idTitulo;
                    }
                }
                excluirExtratoDoPagamento(conexao, idExtrato, idEmpresa, pago,
                                          livro.documentoJuros(conexao, idTitulo, idEmpresa));
            }
            // The rows are already deleted, so the text has to come ready in each Estorno, read
            // beforehand.
            for (const Estorno &p : pagamentos)
                exigirAuditoria(clientSession().ExecutaSQLLog(usuarioAtual(), QStringLiteral("D"),
                                                              p.texto, businessClock().agora(),
                                                              livro.nomes.tabelaAuditoria));
            if (passos.aposAuditoria)
                passos.aposAuditoria();
            QList<int> titulos;
            for (const Estorno &p : pagamentos) {
                if (!titulos.contains(p.idTitulo))
                    titulos << p.idTitulo;
            }
            // Each title is recalculated once, however many of its payments were undone, and only
            // after all of them are gone.
            for (int idTitulo : titulos)
                livro.recalcular(idTitulo, idEmpresa);
            tx.commit();
            return true;
        },
        false);
}

} // namespace Settlement
