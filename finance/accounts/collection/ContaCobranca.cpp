/*
 * Prepares a bank collection component from the current row of cdsBanco_Conta and the session's
 * company, then turns receivables into numbered titles and a remittance file. The component is
 * reset by prepararComponente, which also clears the bank, so that call belongs before configurar,
 * and configurar before emitirRemessa. Receivables travel as Parcela values copied from dataset
 * rows, and preencherTitulo joins each one with the account's terms and the customer's data.
 * Numbering, stamping and registering share one database transaction, committed before the file
 * gets its final name. The account row must stay the same throughout, because each step reads it
 * again.
 */
#include "finance/accounts/collection/ContaCobranca.h"

#include "collection/Banco.h"
#include "collection/Boleto.h"
#include "collection/Cedente.h"
#include "collection/Titulo.h"
#include "core/Utilities.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "data/ServerConnections.h"
#include "platform/ui/Messages.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/BusinessClock.h"
#include "data/FinanceLookups.h"
#include "core/PartyLookups.h"

#include <QFile>
#include <QSqlRecord>
#include <QRegularExpression>

#include <optional>
#include <utility>

namespace ContaCobranca {

namespace {

// Returned untrimmed, so comparisons such as the "C240" and "Sim" tests below trim it first.
QString texto(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome))->asString();
}

Field *campo(ClientDataSet *ds, const char *nome)
{
    return ds->fieldByName(QString::fromLatin1(nome));
}

// A bank instruction code: two digits, the first two when longer.
QString instrucao(const QString &valor)
{
    // "5" becomes "05", "123" becomes "12", and an empty column becomes "00".
    const QString t = valor.trimmed();
    return t.size() > 2 ? t.left(2) : t.rightJustified(2, QLatin1Char('0'));
}

} // namespace

TTucaTipoCobranca tipoCobranca(const QString &codigoBanco)
{
    // The banks the screens hand titles to, by the number the bank registry holds. This is not
    // the component's table of return files: here Safra (422) is Safra's own layout, Santander
    // is 351, and a number outside these fourteen has no collection.
    using enum TTucaTipoCobranca;
    // A bank left out of this table is refused by configurar, whatever else the component
    // supports.
    static constexpr std::pair<int, TTucaTipoCobranca> kBancos[] = {
        {1, cobBancoDoBrasil}, {4, cobBancoDoNordeste}, {21, cobBanestes},
        {41, cobBanrisul},     {70, cobBRB},            {104, cobCaixaEconomica},
        {237, cobBradesco},    {320, cobBicBanco},      {341, cobItau},
        {351, cobSantander},   {389, cobBancoMercantil}, {399, cobHSBC},
        {422, cobBancoSafra},  {748, cobSicred},
    };
    bool ok = false;
    // Compared as a number, so "001" and " 1 " both find bank 1. Empty text or letters fail the
    // conversion and end as cobNenhum, the same answer as an unlisted number such as 33.
    const int numero = codigoBanco.trimmed().toInt(&ok);
    if (!ok)
        return cobNenhum;
    for (const auto &[codigo, tipo] : kBancos) {
        if (codigo == numero)
            return tipo;
    }
    return cobNenhum;
}

// Expects cdsBanco_Conta to stand on the chosen account. The bank is checked before the component
// is touched, so a false return leaves the boleto as it was. The beneficiary is then built from
// two sources: agency, account, agreement and issuing options from the account row, name, tax
// number and address from the company.
bool configurar(TTucaBoleto &boleto)
{
    ClientDataSet *conta = financeLookups().cdsBanco_Conta;
    // The account's bank code comes from the banks' registry, read again so that a bank
    // registered while the screen is open counts.
    financeLookups().cdsBanco->close();
    financeLookups().cdsBanco->open();
    const TTucaTipoCobranca tipo = tipoCobranca(texto(conta, "lookCodigoBanco"));
    if (tipo == TTucaTipoCobranca::cobNenhum)
        return false;
    boleto.setClock(businessClock().agora());
    boleto.Banco()->setTipoCobranca(tipo);

    // The company has to be selected before cdsEmpresa is read for the beneficiary's data.
    clientSession().SelecionaEmpresa(clientSession().idEmpresa_DM);
    ClientDataSet *empresa = clientSession().cdsEmpresa;
    if (!referenceLookups().cdsMunicipoLookup->active())
        referenceLookups().cdsMunicipoLookup->open();

    TTucaCedente &c = *boleto.Cedente();
    c.setAgencia(texto(conta, "AGENCIA").trimmed());
    c.AgenciaDigito = texto(conta, "AGENCIA_DIGITO").trimmed();
    c.Bairro = texto(empresa, "BAIRRO");
    c.CEP = texto(empresa, "CEP");
    c.Cidade = texto(empresa, "lookupMunicipio");
    c.TipoInscricao = TTucaPessoa::pJuridica;
    c.setCNPJCPF(texto(empresa, "CNPJ"));
    c.CodigoCedente = texto(conta, "CODIGO_CEDENTE").trimmed();
    c.Complemento = texto(empresa, "COMPLEMENTO");
    c.setConta(texto(conta, "NUM_CONTA").trimmed());
    c.ContaDigito = texto(conta, "NUM_CONTA_DIGITO").trimmed();
    c.Convenio = texto(conta, "CONVENIO").trimmed();
    c.Logradouro = texto(empresa, "ENDERECO");
    c.Nome = texto(empresa, "RAZAOSOCIAL");
    c.NumeroRes = texto(empresa, "ENDERECONUM");
    // RESPONSAVEL_EMISSAO_BOLETO is the index into this array, 0 for tbCliEmite up to 3 for
    // tbBancoNaoReemite, so the order of the entries has to match the stored values.
    static const TTucaResponEmissao kEmissao[] = {
        TTucaResponEmissao::tbCliEmite, TTucaResponEmissao::tbBancoEmite,
        TTucaResponEmissao::tbBancoReemite, TTucaResponEmissao::tbBancoNaoReemite};
    Field *emissao = conta->fieldByName(QStringLiteral("RESPONSAVEL_EMISSAO_BOLETO"));
    // The range test guards the array access. A null or any other number leaves ResponEmissao with
    // the value it already had.
    if (!emissao->isNull() && emissao->asInteger() >= 0 && emissao->asInteger() <= 3)
        c.ResponEmissao = kEmissao[emissao->asInteger()];
    c.Telefone = texto(empresa, "FONE1");
    Field *carteira = conta->fieldByName(QStringLiteral("TIPO_CARTEIRA"));
    // Only 0 (simple) and 1 (registered) are accepted; null or another value leaves TipoCarteira
    // unchanged.
    if (!carteira->isNull() && (carteira->asInteger() == 0 || carteira->asInteger() == 1))
        c.TipoCarteira = carteira->asInteger() == 0 ? TTucaTipoCarteira::tctSimples
                                                    : TTucaTipoCarteira::tctRegistrada;
    c.TipoInscricao = TTucaPessoa::pJuridica;
    c.UF = texto(empresa, "UF");

    // The file name is joined without a separator, so the folder has to come with its trailing
    // one.
    const QString ini = PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini");
    boleto.DataArquivo = businessClock().agora().date();
    boleto.DirArqRemessa = LerValorIni(ini, QStringLiteral("Cobranca"), QStringLiteral("DIR_REMESSA"));
    boleto.DirArqRetorno = LerValorIni(ini, QStringLiteral("Cobranca"), QStringLiteral("DIR_RETORNO"));
    // Only "C240" selects the 240 layout. An empty column, or any other text including lower case
    // "c240", gives c400.
    boleto.LayoutRemessa = texto(conta, "PADRAO_CNAB").trimmed() == QLatin1String("C240")
                               ? TTucaLayoutRemessa::c240
                               : TTucaLayoutRemessa::c400;
    return true;
}

void prepararComponente(TTucaBoleto &boleto)
{
    // Choosing a bank later gives that bank's own sizes.
    TTucaBanco *banco = boleto.Banco();
    // The bank goes first because choosing one sets sizes of its own, which would overwrite the
    // values below.
    banco->setTipoCobranca(TTucaTipoCobranca::cobNenhum);
    banco->setTamanhoMaximoNossoNum(10);
    banco->setLayoutVersaoArquivo(0);
    banco->setLayoutVersaoLote(0);
    banco->setCasasDecimaisMoraJuros(2);
    boleto.Cedente()->TipoInscricao = TTucaPessoa::pJuridica;
    boleto.NumeroArquivo = 0;
}

// Copies the row the dataset stands on, so the result stays valid after the cursor moves. Columns
// read with fieldByName are expected in every list passed here; those read with findField may be
// absent and are tested for null.
Parcela parcelaDaLinha(ClientDataSet &receber)
{
    Parcela p;
    p.id = receber.fieldByName(QStringLiteral("ID"))->asInteger();
    p.idEmpresa = receber.fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger();
    p.idCliente = receber.fieldByName(QStringLiteral("ID_CLIENTE"))->asInteger();
    p.vencimento = receber.fieldByName(QStringLiteral("DT_VENCIMENTO"))->asDate();
    p.emissao = receber.fieldByName(QStringLiteral("DT_EMISSAO"))->asDate();
    p.documento = receber.fieldByName(QStringLiteral("NUM_DOCUMENTO"))->asString().trimmed();
    // The bank prints the document's number on the boleto and gives it back in its return: an
    // instalment without one (a sale's, unless the sale's fiscal number is kept there) goes
    // with the document it came from and its instalment, "1234/2".
    const Field *nota = receber.findField(QStringLiteral("NUM_NOTA"));
    const Field *parcela = receber.findField(QStringLiteral("PARCELA"));
    // The document's own number wins when there is one. If either column is absent, or NUM_NOTA is
    // zero, the document stays blank.
    if (p.documento.isEmpty() && nota && parcela && nota->asInteger() > 0)
        p.documento = QStringLiteral("%1/%2").arg(nota->asInteger()).arg(parcela->asInteger());
    p.valor = receber.fieldByName(QStringLiteral("VALOR"))->asFloat();
    // emitirRemessa compares this with COALESCE(ID_BANCO_CONTA, 0), so a receivable with no
    // account has to read as 0 here.
    p.idBancoConta = receber.fieldByName(QStringLiteral("ID_BANCO_CONTA"))->asInteger();
    // Without this column the string stays null, and emitirRemessa then compares only the bank
    // account.
    if (const Field *n = receber.findField(QStringLiteral("NOSSONUMERO")))
        p.nossoNumero = n->asString().trimmed();
    return p;
}

// Builds the title for the row under the cursor, at that receivable's own value.
void preencherTitulo(TTucaTitulo &t, ClientDataSet &receber, const QString &numero)
{
    const Parcela p = parcelaDaLinha(receber);
    preencherTitulo(t, p, numero, p.valor);
}

// The value comes apart from the instalment because a grouped title uses the first receivable's
// dates, document and payer with the sum of the whole group. Collection terms come from the
// current account row, so the same account must be selected as when configurar ran.
void preencherTitulo(TTucaTitulo &t, const Parcela &p, const QString &numero, double valor,
                     bool individual)
{
    ClientDataSet *conta = financeLookups().cdsBanco_Conta;
    t.setVencimento(p.vencimento);
    t.DataDocumento() = p.emissao;
    // A grouped title stands for several receivables, so its SeuNumero is not set; the number
    // still goes in as the nosso número.
    if (individual)
        t.setSeuNumero(numero);
    t.setNumeroDocumento(p.documento);
    t.EspecieDoc = texto(conta, "ESPECIE_DOC").trimmed();
    t.Aceite = texto(conta, "ACEITE").trimmed() == QLatin1String("Sim") ? TTucaAceiteTitulo::atSim
                                                                        : TTucaAceiteTitulo::atNao;
    t.DataProcessamento = businessClock().agora();
    t.setCarteira(texto(conta, "CARTEIRA").trimmed());
    t.setNossoNumero(numero);
    t.setValorDocumento(Currency::fromDouble(valor));

    // The payer is the customer of the instalment's own company.
    if (partyLookups().LocalizaCliente_SDS(QStringLiteral(" and C.ID_EMPRESA = %1 and c.id = %2")
                                                .arg(p.idEmpresa)
                                                .arg(p.idCliente))) {
        // The lookup leaves its result in this session-wide dataset, so the fields are copied out
        // before another query can reuse it.
        ClientDataSet *cli = clientSession().sds_Con_2Camadas;
        const QString nome = texto(cli, "NOME");
        // A blank NOME falls back to RAZAO.
        t.Sacado().NomeSacado = nome.trimmed().isEmpty() ? texto(cli, "RAZAO") : nome;
        const bool fisica = texto(cli, "PF_PJ") == QLatin1String("F");
        t.Sacado().Pessoa = fisica ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
        // Anything but "F" counts as a company and takes the CNPJ. Punctuation is dropped here and
        // in the CEP, so "12345-678" becomes "12345678".
        t.Sacado().CNPJCPF = Format::onlyDigits(fisica ? texto(cli, "CPF") : texto(cli, "CNPJ"));
        t.Sacado().Logradouro = texto(cli, "ENDERECO");
        t.Sacado().Numero = texto(cli, "ENDERECONUM");
        t.Sacado().Bairro = texto(cli, "BAIRRO");
        t.Sacado().Cidade = texto(cli, "CIDADE");
        t.Sacado().UF = texto(cli, "UF");
        t.Sacado().CEP = Format::onlyDigits(texto(cli, "CEP"));
    }

    const QDate vencimento = p.vencimento;
    t.ValorAbatimento = Currency::fromDouble(campo(conta, "VALOR_ABATIMENTO")->asFloat());
    t.LocalPagamento = texto(conta, "MENS_LOCAL_PAGTO").trimmed();
    t.ValorMoraJuros = Currency::fromDouble(campo(conta, "VALOR_MORA_JUROS")->asFloat());
    t.ValorDesconto = Currency::fromDouble(campo(conta, "VALOR_DESCONTO")->asFloat());
    // VALOR_MULTA is used as a percentage, while the interest, discount and abatement columns
    // around it are amounts of money.
    t.PercentualMulta() = campo(conta, "VALOR_MULTA")->asFloat();
    // These dates are counted from the due date, and the discount runs backwards. For a title due
    // on 10 March, DIAS_MORA_JUROS of 1 gives 11 March and DIAS_DESCONTO of 5 gives 5 March; zero
    // days gives the due date itself.
    t.DataMoraJuros() = vencimento.addDays(campo(conta, "DIAS_MORA_JUROS")->asInteger());
    t.DataDesconto() = vencimento.addDays(-campo(conta, "DIAS_DESCONTO")->asInteger());
    t.DataAbatimento() = vencimento.addDays(campo(conta, "DIAS_ABATIMENTO")->asInteger());
    t.setDataProtesto(vencimento.addDays(campo(conta, "PROTESTAR_APOS")->asInteger()));
    // The pair \r\n is tried first so it counts as one break, and blank lines are dropped.
    t.Mensagem() = texto(conta, "MENSAGEM_INSTRUCOES").split(QRegularExpression(QStringLiteral("\r\n|\n|\r")),
                                                            Qt::SkipEmptyParts);
    t.OcorrenciaOriginal.Tipo = TTucaTipoOcorrencia::toRemessaRegistrar;
    t.Instrucao1() = instrucao(texto(conta, "INSTRUCAO_1"));
    t.Instrucao2() = instrucao(texto(conta, "INSTRUCAO_2"));
}

// Reserves the numbers, stamps and registers the receivables, writes the file under a temporary
// name, commits, and returns the result of giving it its final name. A failure before the commit
// removes any temporary file already returned. Only an update conflict is retried, with new
// numbers, up to five attempts in all.
QString emitirRemessa(TTucaBoleto &boleto, const QList<Parcela> &parcelas, bool agrupar,
                      const std::function<void(const QString &)> &progresso)
{
    if (parcelas.isEmpty())
        throw Error(QStringLiteral("Lista de Boletos está vazia"));
    // A boleto has one payer: its receivables are that customer's.
    if (agrupar) {
        for (const Parcela &p : parcelas) {
            if (p.idCliente != parcelas.first().idCliente)
                throw Error(QStringLiteral("Atenção... CLientes selecionados não são os mesmos!"));
        }
    }
    const int idConta = campo(financeLookups().cdsBanco_Conta, "ID")->asInteger();
    SqlConnection &conexao = *serverConnections().Conexao;
    // Another workstation's remittance on the account held its numbers until it ended: this one
    // then takes the numbers after them.
    constexpr int kTentativas = 5;
    // The loop has no condition of its own: it ends by the return after the commit or by an
    // exception.
    for (int tentativa = 1;; ++tentativa) {
        // Titles left by a failed attempt carry numbers that were not committed and would
        // otherwise go into the file again.
        boleto.ListadeBoletos().Clear();
        // Declared outside the try so that the handlers can remove the file.
        QString arquivo;
        try {
            SqlTransaction tx(conexao);
            // One number is reserved per title, not per receivable. With three receivables and a
            // first number of 101, separate boletos take 101, 102 and 103, while a grouped one
            // uses 101 for all three.
            const BankingData::NumeracaoRemessa numeros =
                bankingData().numerarRemessa(idConta, agrupar ? 1 : int(parcelas.size()));
            qint64 n = numeros.primeiroNossoNumero;
            const auto carimbar = [&](const Parcela &p, qint64 numero) {
                // The receivable as it stands now, held until the remittance ends: handed to a
                // bank by another workstation since it was listed, it is not numbered again.
                const std::optional<QSqlRecord> atual = lerComTrava(
                    conexao,
                    QStringLiteral("SELECT COALESCE(ID_BANCO_CONTA, 0), "
                                   "COALESCE(TRIM(NOSSONUMERO), '') FROM LANCAMENTO_A_RECEBER "
                                   "WHERE ID = :pa0 AND ID_EMPRESA = :pa1 WITH LOCK"),
                    {p.id, p.idEmpresa});
                // Refused when the row is gone, when its account differs from the listed one, or
                // when its nosso número changed. The exception leaves before the commit, so
                // receivables stamped earlier in this loop are not kept either.
                if (!atual || atual->value(0).toInt() != p.idBancoConta
                    || (!p.nossoNumero.isNull() && atual->value(1).toString() != p.nossoNumero))
                    throw RecusaDaPostagem(
                        QStringLiteral("Atenção... O lançamento a receber %1 foi alterado ou "
                                       "entregue a um banco em outra estação enquanto esta "
                                       "remessa era preparada. Nada desta remessa foi gravado: "
                                       "localize os lançamentos novamente.")
                            .arg(p.id));
                if (!receivablesData().TrocarTituloBanco_Lanc_A_Receber(p.id, p.idEmpresa, idConta,
                                                                         QString::number(numero)))
                    abortSilently(); // the data module told the user
                // Called once per stamped receivable. A retry starts again from the first, so
                // there can be more calls than receivables.
                if (progresso)
                    progresso(QStringLiteral("Aguarde... Definindo banco para os títulos."));
            };
            if (!agrupar) {
                for (const Parcela &p : parcelas) {
                    // Stamping comes first because it locks and checks the receivable; a refused
                    // one is never registered as a title.
                    carimbar(p, n);
                    bankingData().registrarTitulo(idConta, n, p.idEmpresa, p.idCliente,
                                                  numeros.remessa);
                    preencherTitulo(*boleto.CriarTituloNaLista(), p, QString::number(n), p.valor);
                    ++n;
                }
            } else {
                double soma = 0;
                for (const Parcela &p : parcelas) {
                    // Every receivable of the group gets the same number, and the title is
                    // registered once, after the loop.
                    carimbar(p, n);
                    soma += p.valor;
                }
                // Safe to take as the payer for the group, since the customers were compared at
                // the start.
                const Parcela &primeira = parcelas.first();
                bankingData().registrarTitulo(idConta, n, primeira.idEmpresa, primeira.idCliente,
                                              numeros.remessa);
                // The grouped title is the first receivable's, for the sum of them all.
                preencherTitulo(*boleto.CriarTituloNaLista(), primeira, QString::number(n),
                                Format::roundHalfAway(soma, 2), false);
            }
            // The file takes its name only once its numbers are committed: a remittance cut
            // short leaves no file of numbers that will be given again.
            arquivo = boleto.GerarRemessaTemporaria(numeros.remessa);
            tx.commit();
            const QString temporaria = arquivo;
            arquivo.clear(); // committed: the file is kept whatever happens now
            return boleto.NomearRemessa(temporaria);
        } catch (const ConflitoDeAtualizacao &e) {
            // Runs before the next attempt too, so a retry does not leave the previous temporary
            // file behind.
            if (!arquivo.isEmpty())
                QFile::remove(arquivo);
            // An account held past the wait has been waited for already: the user is told.
            if (tentativa >= kTentativas || conexao.inTransaction() || registroEmUso(e))
                throw;
        } catch (...) {
            // Other errors, including the refusal of a changed receivable, are passed on without
            // another attempt unless they are update conflicts.
            if (!arquivo.isEmpty())
                QFile::remove(arquivo);
            throw;
        }
    }
}

// The message for a false return from configurar. It only informs, so the caller has to leave the
// operation itself.
void semCobranca()
{
    Messages::warning(QStringLiteral(
        "O Banco selecionado não possui cobrança implementada. O processo será abortado!"));
}

} // namespace ContaCobranca
