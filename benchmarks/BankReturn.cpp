// Settling a bank return of 1,000 paid titles: each one's zero cash movement, statement
// credit, payment row, collection history and the line kept, the receivables' totals and the
// saved balances, in one transaction. Its reference, in the same run: the same 1,000 payments
// (the same rows of the same five tables and the receivables' totals) inserted by a bare
// program, prepared statements in one transaction and nothing else; razao = the return's time
// / the reference's.
//
// A return of 100,000 lines through the return screen: Bradesco's CNAB 400 file of 100,000
// liquidations that no boleto of the account carries, read by the screen's "Ler Arquivo" (the
// account's look-up answered, the file read, each line's customer looked for, the grid filled)
// beside the reader alone on the same file in the same run (razao = screen / reader); then its
// "Processar Retorno" (processar_ms): each line's credit on the statement as unidentified, the
// line kept, the list of them in a file.
#include "support/BenchCleanup.h"
#include "support/BenchDatabase.h"
#include "support/BenchMessages.h"

#include "collection/Banco.h"
#include "collection/Boleto.h"
#include "collection/Titulo.h"
#include "core/FormSession.h"
#include "data/BusinessClock.h"
#include "data/ClientSession.h"
#include "data/FinanceLookups.h"
#include "finance/accounts/collection/ContaCobranca.h"
#include "finance/banking/ConsultaContaCorrente.h"
#include "finance/banking/bank/RetornoCobranca.h"
#include "finance/banking/bank/RetornoCobrancaBaixa.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/Cp1252.h"
#include "platform/ui/Messages.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

// Runs two Google Benchmark cases over one database that database() builds on first use. The first
// settles the same titles twice a round, through RetornoCobrancaBaixa and then by plain inserts,
// and empties the written tables before each pass so both start alike. The second writes a CNAB
// file once, then in each round lets the return screen read it, a bare TTucaBoleto read it, and
// the screen process it. Both report manual time, so only the stretch given to SetIterationTime is
// the benchmark's own time; the other stretches come out as counters. Message boxes go to the one
// handler of messages(), whose list decides whether a round counts or ends the run with an error.
constexpr int kTitulos = 1000;

// A message box would stop the measure: any one shown fails it.
NoMessages &messages()
{
    // Made and installed on the first call, then kept for the rest of the run. database() calls
    // messages() before it builds anything, so the handler is in place while the data is loaded
    // too.
    static NoMessages *handler = nullptr;
    if (!handler) {
        handler = new NoMessages;
        Messages::setHandler(handler);
    }
    return *handler;
}
// The business clock is set to this day at 10:00, and the titles' dates are counted back from it,
// so the data does not depend on the day of the run.
const QDate kHoje(2026, 4, 20);

// Builds the data on the first call and returns the same database afterwards, so both benchmarks
// work on the same rows and each must put back what it changes.
BenchDatabase &database()
{
    static BenchDatabase *db = nullptr;
    if (!db) {
        messages();
        db = new BenchDatabase();
        db->fillReceivables(kTitulos);
        SqlConnection &c = db->db();
        c.execute("insert into PLANO_CONTA (ID, ID_EMPRESA, CONTA, DESCRICAO, SINAL, TIPO, ATIVO) "
                  "values (2, 1, '01.01', 'RECEITAS', '+', 'A', 'S')");
        // A settings row with ID 1 is updated if it exists and inserted if not. It points at chart
        // account 2, which is why that account is inserted first.
        c.execute("update or insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA, "
                  "CONTA_RECEBER_ID_PLANO_CONTA, UTILIZA_CAIXA_TESOURARIA) values (1, 1, 2, 'N') "
                  "matching (ID)");
        c.execute("insert into BANCO (ID, CODIGO, NOME) values (237, '237', 'BRADESCO')");
        c.execute("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, "
                  "AGENCIA, NUM_CONTA, CORRENTISTA, ID_TIPO_PGTO_COBRANCA) values (5, 237, 1, 2, "
                  "'C', '1234', '12345', 'EMPRESA', 1)");
        // Makes every receivable an open title with a boleto on account 5. With NOSSONUMERO equal
        // to ID, a title's nosso número is also its key, which the reference relies on when it
        // turns NossoNumero() into the ID to update.
        c.execute("update LANCAMENTO_A_RECEBER set ID_BANCO_CONTA = 5, GEROUBOLETO = 'S', "
                  "NOSSONUMERO = ID, TOTAL_PAGO = 0");
        clientSession().SelecionaConfig_Gerais_Empresa(1);
        businessClock().setClock(QDateTime(kHoje, QTime(10, 0)));
        // Answers who is logged in without a login screen. The reference writes the same user, 1,
        // in its payments.
        FormSession::loggedUserHook = [] { return FormSession::LoggedUser{1, "MASTER"}; };
        // The hook is cleared before the database goes. The lambda needs no capture because db is
        // static, and setting it to null would make a later database() call build a new one
        // instead of returning a deleted one.
        atBenchmarksEnd([] {
            FormSession::loggedUserHook = nullptr;
            delete db;
            db = nullptr;
        });
    }
    return *db;
}

// Every round settles the same open receivables again.
void voltarAoInicio(SqlConnection &c)
{
    // Rows that hold the ID of another go before the row they name: the kept lines before their
    // return, the payments before the statement and cash rows.
    c.execute("delete from RETORNO_COBRANCA_LINHA");
    c.execute("delete from RETORNO_COBRANCA");
    c.execute("delete from HISTORICO_COBRANCA");
    c.execute("delete from LANCAMENTO_A_RECEBER_PG");
    c.execute("delete from BANCO_CONTA_EXTRATO");
    c.execute("delete from BANCO_CONTA_SALDO_DIA");
    // Cash movements with an ID of zero or less stay.
    c.execute("delete from CAIXA_MOVIMENTO where ID > 0");
    // Without this the next pass would start from titles that already have a payment in their
    // totals.
    c.execute("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = 0, QTD_PAGTOS = 0, "
              "DT_ULT_PAGTO = null");
}

// The reference: the rows the return writes for its 1,000 titles, inserted by Qt's driver alone
// (the kept lines' identities are digests of their numbers: their bytes cost the same).
void inserirComoUmProgramaSimples(SqlConnection &conexao, const TTucaBoleto &boleto)
{
    QSqlDatabase db = conexao.database();
    // One transaction for all the titles; a commit for each would add its own cost to the
    // reference and make razao look better than it is.
    db.transaction();
    const QDateTime agora(kHoje, QTime(10, 0));
    const int caixa = conexao.value("select max(ID) from CAIXA").toInt();
    QSqlQuery movimento(db), extrato(db), pagamento(db), historico(db), totais(db), linha(db);
    // "returning ID" hands back the key the generator gave, which the payment row needs to point
    // at its cash movement.
    movimento.prepare("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, "
                      "DATA_HORA, DESCRICAO, NUM_DOCUMENTO, TIPO, VALOR_CREDITO, VALOR_DEBITO) "
                      "values (gen_id(GEN_CAIXA_MOVIMENTO_ID, 1), 1, ?, 2, ?, ?, ?, 'C', 0, 0) "
                      "returning ID");
    extrato.prepare("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, ID_PLANO_CONTA, TIPO, "
                    "DESCRICAO, DOCUMENTO, DATA, NUM_CHEQUE, VALOR_CREDITO, VALOR_DEBITO, "
                    "CONCILIADO, DATA_ALT) values (gen_id(GEN_BANCO_CONTA_EXTRATO_ID, 1), 5, 2, "
                    "'C', ?, ?, ?, 0, ?, 0, 'S', ?) returning ID");
    pagamento.prepare("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                      "ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA, "
                      "PARCELA_PG, DT_PAGAMENTO, VALOR, TAXA_DESCONTO, TAXA_JUROS, TAXA_MULTA, "
                      "VALOR_MULTA, VALOR_DESCONTO, VALOR_JUROS, DIAS_PG, ID_BANCO_CONTA_EXTRATO) "
                      "values (gen_id(GEN_LANCAMENTO_A_RECEBER_PG_ID, 1), ?, 1, 1, 1, ?, ?, 1, ?, "
                      "?, 0, 0, 0, 0, 0, 0, ?, ?)");
    historico.prepare("insert into HISTORICO_COBRANCA (ID, ID_EMPRESA, ID_LANCTO_A_RECEBER, DATA, "
                      "OCORRENCIA, HORA) values (gen_id(GEN_HISTORICO_COBRANCA_ID, 1), 1, ?, ?, "
                      "'06-Liquidação Normal', ?)");
    totais.prepare("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = ?, QTD_PAGTOS = 1, "
                   "DT_ULT_PAGTO = ?, DATA_ALT = current_timestamp where ID = ? and ID_EMPRESA = 1");
    // ID_RETORNO_COBRANCA is 0 because the reference writes no row in RETORNO_COBRANCA.
    linha.prepare("insert into RETORNO_COBRANCA_LINHA (ID_BANCO_CONTA, IDENTIDADE, ID_EMPRESA, "
                  "ID_RETORNO_COBRANCA, LINHA, NOSSO_NUMERO, ID_BANCO_CONTA_EXTRATO, "
                  "DATA_OCORRENCIA) values (5, ?, 1, 0, ?, ?, ?, ?)");
    const TListadeBoletos &lista = boleto.ListadeBoletos();
    for (int i = 0; i < lista.Count(); ++i) {
        const TTucaTitulo &t = *lista[i];
        // The nosso número is the receivable's ID, as database() set it.
        const int id = t.NossoNumero().toInt();
        const double valor = t.ValorRecebido.toDouble();
        // Values are bound by position, in the order of the question marks. Each exec() starts the
        // count again, so the same prepared statement serves all titles.
        movimento.addBindValue(caixa);
        movimento.addBindValue(agora);
        movimento.addBindValue(QStringLiteral("EXTRATO BANCO-"));
        movimento.addBindValue(QStringLiteral("Nosso Nº ") + t.NossoNumero());
        movimento.exec();
        // The insert returns one row; next() must step onto it before its ID can be read.
        movimento.next();
        const int idMovimento = movimento.value(0).toInt();
        extrato.addBindValue(QStringLiteral("CLIENTE"));
        extrato.addBindValue(t.NossoNumero());
        extrato.addBindValue(t.DataOcorrencia);
        extrato.addBindValue(valor);
        extrato.addBindValue(agora);
        extrato.exec();
        extrato.next();
        const int idExtrato = extrato.value(0).toInt();
        // In the order of the placeholders: receivable, cash movement, cash box, payment date,
        // value, DIAS_PG and statement row. The movement and the statement credit are therefore
        // inserted before the payment.
        for (const QVariant &v : {QVariant(id), QVariant(idMovimento), QVariant(caixa),
                                  QVariant(t.DataOcorrencia), QVariant(valor), QVariant(0),
                                  QVariant(idExtrato)})
            pagamento.addBindValue(v);
        pagamento.exec();
        historico.addBindValue(id);
        historico.addBindValue(t.DataOcorrencia);
        historico.addBindValue(agora.time());
        historico.exec();
        totais.addBindValue(valor);
        totais.addBindValue(t.DataOcorrencia);
        totais.addBindValue(id);
        totais.exec();
        // SHA-256 in hexadecimal, 64 characters, different for each nosso número.
        linha.addBindValue(QString::fromLatin1(
            QCryptographicHash::hash(t.NossoNumero().toUtf8(), QCryptographicHash::Sha256).toHex()));
        linha.addBindValue(i + 2);
        linha.addBindValue(t.NossoNumero());
        linha.addBindValue(idExtrato);
        linha.addBindValue(t.DataOcorrencia);
        linha.exec();
    }
    db.commit();
}

// Each round times the settlement, resets the tables and times the reference on the same list of
// titles. Only the settlement is the reported time; the resets fall outside both measures.
void SettleAReturnOf1000Titles(benchmark::State &state)
{
    SqlConnection &c = database().db();
    TTucaBoleto boleto;
    boleto.Banco()->setTipoCobranca(TTucaTipoCobranca::cobBradesco);
    for (int i = 1; i <= kTitulos; ++i) {
        TTucaTitulo &t = *boleto.CriarTituloNaLista();
        t.setNossoNumero(QString::number(i));
        // Title 29, for example, was due 29 days before kHoje, on 22 March, was paid 4 days before
        // it, on 16 April, and is worth 129.00. Due dates spread over 30 days and payments over 5.
        t.setVencimento(kHoje.addDays(-(i % 30)));
        t.DataOcorrencia = kHoje.addDays(-(i % 5));
        t.setValorDocumento(Currency::fromDouble(100 + i % 50));
        // Paid at exactly the document's value.
        t.ValorRecebido = t.ValorDocumento();
        t.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRetornoLiquidado;
    }
    int arquivo = 0;
    double retorno = 0, referencia = 0;
    for (auto _ : state) {
        voltarAoInicio(c);
        boleto.NumeroArquivo = ++arquivo;
        // Each round is another file.
        const QString conteudo = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray::number(arquivo), QCryptographicHash::Sha256)
                .toHex());
        QElapsedTimer relogio;
        relogio.start();
        // 5 is the account database() gave to the receivables.
        const auto r = RetornoCobrancaBaixa::processar(boleto, 5, conteudo);
        const double segundos = double(relogio.nsecsElapsed()) / 1e9;
        state.SetIterationTime(segundos);
        retorno += segundos;
        // A round counts only if the settlement reports Concluido and showed no message. The loop
        // must be left by hand after SkipWithError, which does not stop it.
        if (r != RetornoCobrancaBaixa::Resultado::Concluido || !messages().shown.isEmpty()) {
            state.SkipWithError("return not settled");
            break;
        }
        // The reference has to insert into the same emptied tables, not on top of the rows just
        // settled.
        voltarAoInicio(c);
        relogio.restart();
        inserirComoUmProgramaSimples(c, boleto);
        referencia += double(relogio.nsecsElapsed()) / 1e9;
    }
    // Counted after the last round, so it shows the payments the reference left, or the
    // settlement's own if the round was cut short.
    state.counters["pagamentos"] =
        c.value("select count(*) from LANCAMENTO_A_RECEBER_PG").toDouble();
    state.counters["referencia_ms"] =
        benchmark::Counter(referencia * 1000, benchmark::Counter::kAvgIterations);
    // A ratio of the sums over all rounds; 0 when no reference was timed, which avoids a division
    // by zero.
    state.counters["razao"] = referencia > 0 ? retorno / referencia : 0;
}
BENCHMARK(SettleAReturnOf1000Titles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// --- A return of 100,000 lines through the screen --------------------------------------------

constexpr int kLinhasDoArquivo = 100000;

// Builds a record of blanks with each value written at its position, counted from 1 as in the
// bank's layout; hence the minus one. A value must fit the record, or the text grows beyond
// tamanho: six digits at 395 fill positions 395 to 400, the last of a 400-character line.
QString emPosicoes(int tamanho, const QList<std::pair<int, QString>> &valores)
{
    QString texto(tamanho, QLatin1Char(' '));
    for (const auto &[inicio, valor] : valores)
        texto.replace(inicio - 1, valor.size(), valor);
    return texto;
}

// Account 7, Bradesco's collection on CNAB 400 for the company, and its return of 100,000
// liquidations of nossos números no boleto of it carries; the file's path.
QString retornoDeCemMilLinhas()
{
    // Keeps the path, so that account 7 is inserted and the file written once however often the
    // benchmark function is entered.
    static QString caminho;
    if (!caminho.isEmpty())
        return caminho;
    SqlConnection &c = database().db();
    c.execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) "
              "values (3550308, 'SAO PAULO', 'SÃO PAULO', 'SP', 3550308)");
    c.execute("update EMPRESA set CNPJ = '11.222.333/0001-81', RAZAOSOCIAL = 'LOJA EXEMPLO LTDA', "
              "ENDERECO = 'RUA A', ENDERECONUM = '10', BAIRRO = 'CENTRO', CEP = '01001-000', "
              "UF = 'SP', ID_MUNICIPIO = 3550308, FONE1 = '1133334444' where ID = 1");
    // The file repeats this account's data: CODIGO_CEDENTE is in the header at 27, and the text at
    // 21 of each line holds CARTEIRA 09, agency 1234, number 12345 and its digit 6, padded with
    // zeros. A change here has to be made there too.
    c.execute("insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, "
              "AGENCIA, AGENCIA_DIGITO, NUM_CONTA, NUM_CONTA_DIGITO, CORRENTISTA, CODIGO_CEDENTE, "
              "CONVENIO, CARTEIRA, PADRAO_CNAB, ESPECIE_DOC, ACEITE, MENS_LOCAL_PAGTO, "
              "TIPO_CARTEIRA, ULTIMO_NOSSO_NUMERO, ULTIMA_REMESSA, ID_TIPO_PGTO_COBRANCA) values "
              "(7, 237, 1, 2, 'C', '1234', 5, '12345', 6, 'LOJA', '4567890', '1234567', '09', "
              "'C400', 'DM', 'Não', 'PAGAVEL EM QUALQUER BANCO', 1, 10, 0, 1)");
    const QString dia = QStringLiteral("150426");
    // An amount in centavos on 13 digits: 10000, which is 100.00, becomes 0000000010000.
    const auto centavos = [](qint64 c) { return QString::number(c).rightJustified(13, '0'); };
    QByteArray bytes;
    // 402 bytes a line, 400 positions and the line end, for the 100,000 liquidations with header
    // and trailer. Cp1252 takes one byte a character, so positions and bytes agree.
    bytes.reserve(qsizetype(kLinhasDoArquivo + 2) * 402);
    const auto linha = [&bytes](const QString &texto) { bytes += Cp1252::encode(texto) + "\r\n"; };
    linha(emPosicoes(400, {{1, "02RETORNO01COBRANCA"},
                           {27, "00000000000004567890"},
                           {47, "LOJA EXEMPLO LTDA"},
                           {77, "237BRADESCO"},
                           {95, "200426"},
                           {109, "00001"},
                           {380, "200426"},
                           {395, "000001"}}));
    for (int i = 0; i < kLinhasDoArquivo; ++i) {
        // From 100.00 to 149.99, starting again every 5,000 lines.
        const qint64 valor = 10000 + i % 5000;
        // The nosso número at 71 starts from 90000000, far above those in the database, which are
        // the receivables' IDs. The three amounts from 241 on take 13 positions each, so the
        // amount paid lies at 254 to 266, between two zeros. The sequence at 395 is i + 2 because
        // the header is 1.
        linha(emPosicoes(400, {{1, "102"},
                               {4, "11222333000181"},
                               {21, "00090123400123456"},
                               {71, QString::number(90000000 + i).rightJustified(11, '0')},
                               {109, "06" + dia + "DOC       "},
                               {147, dia + centavos(valor)},
                               {176, centavos(0)},
                               {241, centavos(0) + centavos(valor) + centavos(0)},
                               {296, dia},
                               {319, "0000000000"},
                               {395, QString::number(i + 2).rightJustified(6, '0')}}));
    }
    linha(emPosicoes(400, {{1, "9"}, {395, QString::number(kLinhasDoArquivo + 2).rightJustified(6, '0')}}));
    // Static, because the folder is deleted with its object: a local one would take the file away
    // before the screen could read it.
    static QTemporaryDir pasta;
    caminho = QDir(pasta.path()).filePath(QStringLiteral("CB150426.RET"));
    QFile f(caminho);
    // An incomplete write leaves the path empty, which the benchmark reports as an error. The file
    // is closed when f goes out of scope, before anyone reads it.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        caminho.clear();
    return caminho;
}

// The account's look-up answered with account 7, as the user picks it.
struct ContaEscolhida
{
    // The runner is in force for as long as the object lives, so the benchmark holds one through
    // all its rounds. Any dialog other than the account look-up is rejected instead of waiting for
    // a user.
    ContaEscolhida()
    {
        ModalRunner::setRunner([](QDialog *d) {
            auto *consulta = qobject_cast<TfConsultaContaCorrente *>(d);
            if (!consulta)
                return int(QDialog::Rejected);
            consulta->show();
            // The look-up counts as confirmed only if account 7 is found; locate() also leaves the
            // dataset on that account.
            consulta->Confirmou =
                financeLookups().cdsBanco_Conta->locate(QStringLiteral("ID"), 7);
            return int(QDialog::Accepted);
        });
    }
    ~ContaEscolhida() { ModalRunner::setRunner(nullptr); }
};

// Shorter than voltarAoInicio: no line of this file matches a boleto, so there are no payments,
// history or totals to undo.
void voltarAntesDoRetorno(SqlConnection &c)
{
    c.execute("delete from RETORNO_COBRANCA_LINHA");
    c.execute("delete from RETORNO_COBRANCA");
    c.execute("delete from BANCO_CONTA_EXTRATO");
    c.execute("delete from BANCO_CONTA_SALDO_DIA");
}

void RetornoDe100000LinhasPelaTela(benchmark::State &state)
{
    const QString arquivo = retornoDeCemMilLinhas();
    if (arquivo.isEmpty()) {
        state.SkipWithError("the return file was not written");
        return;
    }
    SqlConnection &c = database().db();
    const ContaEscolhida conta;
    double tela = 0, leitor = 0, processar = 0;
    int linhas = 0;
    for (auto _ : state) {
        // A successful round leaves its closing message in the list, and the check after the next
        // reading expects it empty.
        messages().shown.clear();
        voltarAntesDoRetorno(c);
        // A new screen each round, built and shown before the clock starts.
        TfrmRetornoCobranca retorno;
        retorno.show();
        retorno.AbrirArquivo->setText(arquivo);
        QElapsedTimer relogio;
        relogio.start();
        retorno.btnLerClick();
        const double segundos = double(relogio.nsecsElapsed()) / 1e9;
        state.SetIterationTime(segundos);
        tela += segundos;
        linhas = retorno.cdsBoletos->recordCount();
        if (linhas != kLinhasDoArquivo || !messages().shown.isEmpty()) {
            state.SkipWithError("the screen did not read the file");
            break;
        }

        // The reader alone, on the same file, set up for the same account.
        TTucaBoleto boleto;
        ContaCobranca::prepararComponente(boleto);
        // configurar() is given no account, so the dataset is put on account 7 first, as the
        // look-up does for the screen.
        financeLookups().cdsBanco_Conta->locate(QStringLiteral("ID"), 7);
        ContaCobranca::configurar(boleto);
        boleto.DirArqRetorno = QFileInfo(arquivo).absolutePath();
        boleto.NomeArqRetorno = QFileInfo(arquivo).fileName();
        relogio.restart();
        boleto.LerRetorno();
        leitor += double(relogio.nsecsElapsed()) / 1e9;

        // Works on the lines the screen still holds from btnLerClick(); the reader's boleto is a
        // separate object.
        relogio.restart();
        retorno.btnProcessarRetornoClick();
        processar += double(relogio.nsecsElapsed()) / 1e9;
        // Exactly one message, the success one, and every line kept in the table. The size is
        // tested first, so first() is not called on an empty list.
        if (messages().shown.size() != 1
            || !messages().shown.first().startsWith(QStringLiteral("Processo concluído com sucesso!"))
            || c.value("select count(*) from RETORNO_COBRANCA_LINHA").toInt() != kLinhasDoArquivo) {
            state.SkipWithError("the return was not processed");
            break;
        }
    }
    voltarAntesDoRetorno(c);
    state.counters["linhas"] = linhas;
    state.counters["leitor_ms"] = benchmark::Counter(leitor * 1000, benchmark::Counter::kAvgIterations);
    // Compares the reading only; the processing has its own counter and is in neither time.
    state.counters["razao"] = leitor > 0 ? tela / leitor : 0;
    state.counters["processar_ms"] =
        benchmark::Counter(processar * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(RetornoDe100000LinhasPelaTela)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
