// Caixa CNAB 240 (SIGCB): one batch with segments P, Q and R per title and S for its
// messages, and the return with segments T, U and W.
#include "collection/banks/CaixaEconomica.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/Cnab240Return.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Message lines a title can carry: two in segment R and five in segment S.
constexpr int kMaxMensagens = 7;

using Cnab240::Row;
using R = Cnab240::Record;

// Shared by the file header and the batch header, so that both state the same kind of payee.
QString inscricaoBeneficiario(const R &r)
{
    return Cnab240::fisicaOuJuridica(r.c.TipoInscricao);
}

// Unlike the CNAB 400 tables, these rows leave gaps: remessa240 pairs them with the general table
// of the same record, and columns without a row here, such as 19 to 32, are left to it. The payee
// code fills 59-64, which LerRetorno240 reads back as five digits and one.
const Row kArquivoHeader[] = {
    {18, 1, N, "Tipo de inscrição", inscricaoBeneficiario},
    {33, 20, N},
    {53, 5, N, "Agência", [](const R &r) { return r.agencia; }},
    {58, 1, NR, "Dígito da agência", [](const R &r) { return r.c.AgenciaDigito; }},
    {59, 6, N, "Código do beneficiário", [](const R &r) { return r.conta; }},
    {65, 7, N},
    {72, 1, Lit, "0"},
    {103, 30, Lit, "CAIXA ECONOMICA FEDERAL"},
    {192, 20, A, "Situação do arquivo", [](const R &r) { return Cnab240::ambiente(r.homologacao); }},
};

// The payee code goes twice, at 34 and at 60, both times from r.conta, which prepareHeader240
// fills with the six-digit code and not with an account number.
const Row kLoteHeader[] = {
    {12, 2, Lit, "00"},
    {18, 1, N, "Tipo de inscrição", inscricaoBeneficiario},
    {34, 6, N, "Código do beneficiário", [](const R &r) { return r.conta; }},
    {40, 14, N},
    {54, 5, N, "Agência", [](const R &r) { return r.agencia; }},
    {59, 1, NR, "Dígito da agência", [](const R &r) { return r.c.AgenciaDigito; }},
    {60, 6, N, "Código do beneficiário", [](const R &r) { return r.conta; }},
    {66, 7, N},
    {73, 1, Lit, "0"},
};

// The agency and the six-digit payee code, the modality before the nosso número.
const Row kSegmentoP[] = {
    {18, 5, N, "Agência", [](const R &r) { return r.agencia; }},
    {23, 1, NR, "Dígito da agência", [](const R &r) { return r.c.AgenciaDigito; }},
    {24, 6, N, "Código do beneficiário", [](const R &r) { return r.conta; }},
    {30, 11, N},
    {41, 2, NR, "Modalidade", [](const R &r) { return r.modalidade; }},
    {43, 15, N, "Nosso número", [](const R &r) { return r.nossoNumero; }},
    {58, 1, Lit, "1"},
    {59, 1, Lit, "1"},
    {60, 1, Lit, "2"},
    {61, 2, N, "Emissão e distribuição", [](const R &r) { return r.emissao; }},
    {63, 11, A, "Número do documento", [](const R &r) { return r.t().NumeroDocumento(); }},
    {74, 4, A},
    {78, 8, N, "Vencimento", [](const R &r) { return date(r.t().Vencimento(), "ddmmyyyy"); }},
    {106, 1, Lit, "0"},
    {110, 8, N, "Data de emissão",
     [](const R &r) { return date(r.t().DataDocumento(), "ddmmyyyy"); }},
    {119, 8, N, "Data de juros", [](const R &r) { return r.dataJuros; }},
    {127, 15, N, "Juros de mora", [](const R &r) { return r.valorJuros; }},
    {142, 1, N, "Código do desconto", [](const R &r) { return r.codigoDesconto; }},
    {143, 8, N, "Data do desconto", [](const R &r) { return r.dataDesconto; }},
    {151, 15, N, "Valor do desconto", [](const R &r) { return r.valorDesconto; }},
    {196, 25, A, "Uso da empresa",
     [](const R &r) { return r.t().SeuNumero().isEmpty() ? r.t().NumeroDocumento() : r.t().SeuNumero(); }},
    {221, 1, N, "Código de protesto", [](const R &r) { return r.codigoProtesto; }},
    {224, 1, N, "Código de baixa", [](const R &r) { return r.codigoBaixa; }},
};

const Row kSegmentoQ[] = {
    {18, 1, N, "Tipo de inscrição do pagador",
     [](const R &r) { return Cnab240::juridicaOuFisica(r.p().Pessoa); }},
    {154, 1, N, "Tipo de inscrição do sacador/avalista",
     [](const R &r) {
         // Without a guarantor's name the type is 0, whatever kind of person the record holds for
         // the guarantor.
         if (r.a().NomeAvalista.isEmpty())
             return QStringLiteral("0");
         return Cnab240::juridicaOuFisica(r.a().Pessoa);
     }},
    // Without the layout 50, the bank correspondent's code goes as zeros.
    {210, 3, A, "Banco correspondente", [](const R &r) { return r.opcao ? QStringLiteral("000") : QString(); }},
    {213, 28, A},
};

// With three message lines or more, the first two travel in segment R and the others in S.
bool mensagemLonga(const R &r)
{
    // The threshold is shared by segment R, by the choice of segment S and by mensagemCurta.
    // prepareTitle240 skips two lines for S on the same ground, so the split has to change in
    // these places together.
    return r.t().Mensagem().size() >= 3;
}

// True for one or two lines. Together with mensagemLonga it leaves three cases: no lines and no
// segment S, a short S, or a long S; the two never hold at once, so a title gets at most one S.
bool mensagemCurta(const R &r)
{
    return !r.t().Mensagem().isEmpty() && !mensagemLonga(r);
}

// The message columns stay empty for one or two lines, because segment S carries those whole;
// filling them here as well would send the same text twice.
const Row kSegmentoR[] = {
    {66, 1, N, "Código da multa", [](const R &r) { return r.codigoMulta; }},
    {67, 8, N, "Data da multa", [](const R &r) { return r.dataMulta; }},
    {75, 15, N, "Valor da multa", [](const R &r) { return r.valorMulta; }},
    {100, 40, AT, "Mensagem 1", [](const R &r) { return mensagemLonga(r) ? r.mensagem(0) : QString(); }},
    {140, 40, AT, "Mensagem 2", [](const R &r) { return mensagemLonga(r) ? r.mensagem(1) : QString(); }},
    {180, 50, A, "E-mail do pagador", [](const R &r) { return r.p().Email; }},
    {230, 11, A},
};

// One or two message lines, in one text.
const Row kSegmentoSCurto[] = {
    {18, 1, Lit, "2"},
    {19, 2, Lit, "00"},
    {21, 140, AT, "Mensagem",
     [](const R &r) {
         // mensagemCurta lets just one or two lines through to this table, so the second branch
         // always has exactly two: "A" and "B" travel as "A / B".
         return r.t().Mensagem().size() == 1 ? r.mensagem(0)
                                           : r.mensagem(0) + QStringLiteral(" / ") + r.mensagem(1);
     }},
    {161, 2, Lit, "00"},
    {163, 78, A},
};

const Row kLoteTrailer[] = {
    {24, 6, N, "Quantidade de títulos", [](const R &r) { return QString::number(r.entradas - 1); }},
    {93, 148, A},
};

// Blanks from column 30 to 240 (30 + 211 = 241, the first column past the record); what comes
// before is left to the general table.
const Row kArquivoTrailer[] = {
    {30, 211, A},
};

// A Caixa 240 return ends with its file trailer (record type 9); a file that ends elsewhere
// was cut short.
void requireTrailer240(const Cnab::ReturnFile &lines)
{
    const ReturnLine last = lineAt(lines, int(lines.size()));
    if (lines.size() < 3 || last.charAt(8) != '9')
        last.fail(QStringLiteral("o arquivo termina sem o registro trailer do arquivo."));
}

} // namespace

// Built at the first call and kept until the program ends, because the constructor stores its
// address.
const Cnab240::Remittance &TTucaCaixaEconomica::remessa240()
{
    // Each part joins a general table with Caixa's rows, except the long segment S, which uses the
    // general one alone and takes its lines from r.mensagens. Segments are listed in the order P,
    // Q, R, S; the condition beside the two S entries decides which of them a title gets.
    static const Cnab240::Remittance r{
        .arquivoHeader = {Cnab240::kArquivoHeader, kArquivoHeader},
        .loteHeader = {Cnab240::kLoteHeader, kLoteHeader},
        .segmentos = {{{Cnab240::kSegmentoP, kSegmentoP}},
                      {{Cnab240::kSegmentoQ, kSegmentoQ}},
                      {{Cnab240::kSegmentoR, kSegmentoR}},
                      {{Cnab240::kSegmentoS, kSegmentoSCurto}, mensagemCurta},
                      {{Cnab240::kSegmentoS}, mensagemLonga}},
        .loteTrailer = {Cnab240::kLoteTrailer, kLoteTrailer},
        .arquivoTrailer = {Cnab240::kArquivoTrailer, kArquivoTrailer},
    };
    return r;
}

// Fills what the file and batch headers read from the record. The agency keeps five digits here,
// where the CNAB 400 header has four.
void TTucaCaixaEconomica::prepareHeader240(Cnab240::Record &r)
{
    const QString where = QStringLiteral("header do arquivo");
    r.agencia = zeroPad(digits(r.c.Agencia()), 5, QStringLiteral("Agência"), where);
    r.conta = codigoCedente6(where);
}

// Turns the title into the ready texts that the segment tables pick up, so the rules about dates
// and codes are here and the tables only place them. Fields left empty are for the tables to fill
// according to their kind.
void TTucaCaixaEconomica::prepareTitle240(Cnab240::Record &r)
{
    const TTucaTitulo &titulo = r.t();
    const QString where = r.whereText();
    if (titulo.Mensagem().size() > kMaxMensagens) {
        throw Error(QStringLiteral("O %1 tem %2 linhas de mensagem e o arquivo CNAB 240 da "
                                   "Caixa leva no máximo %3.")
                        .arg(where)
                        .arg(titulo.Mensagem().size())
                        .arg(kMaxMensagens));
    }
    // Same values as in the headers, but with the title named in the error text if one of them
    // does not fit.
    r.agencia = zeroPad(digits(r.c.Agencia()), 5, QStringLiteral("Agência"), where);
    r.conta = codigoCedente6(where);
    r.modalidade = CalcularModalidade(titulo);
    // A title without a number sends none, whatever its modality, whereas CNAB 400 decides this by
    // modality "11". Otherwise the first two digits are dropped, because the modality has its own
    // columns 41-42.
    r.nossoNumero = titulo.NossoNumero().trimmed().isEmpty()
                        ? QString()
                        : MontarNossoNumeroCompleto(titulo).mid(2);
    r.movimento = TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo);
    r.especie = Cnab240::especieFebraban(titulo.EspecieDoc);
    // False with the layout set in the constructor, which leaves the correspondent bank blank in
    // segment Q.
    r.opcao = LayoutVersaoArquivo != 50;
    // The payee issuing the slip is "20" at Caixa; the bank's ways are the standard's.
    r.emissao = r.c.ResponEmissao == TTucaResponEmissao::tbCliEmite
                    ? QStringLiteral("20")
                    : Cnab240::emissaoDistribuicao(r.c.ResponEmissao);
    // From the third line on, the message goes in segment S.
    r.mensagens = titulo.Mensagem().mid(2);

    const bool comJuros = titulo.ValorMoraJuros > Currency();
    const QString codigoMora = titulo.CodigoMora();
    // The first character of the title's own code wins, even when there is no interest amount.
    // Without a code, an amount above zero gives "1" and none gives "3".
    r.codigoJuros = !codigoMora.isEmpty() ? codigoMora.left(1)
                    : comJuros            ? QStringLiteral("1")
                                          : QStringLiteral("3");
    r.dataJuros = comJuros && titulo.DataMoraJuros().isValid() ? date(titulo.DataMoraJuros(),
                                                                    "ddmmyyyy")
                                                             : QString();
    r.valorJuros = comJuros ? cents(titulo.ValorMoraJuros) : QString();

    if (titulo.ValorDesconto > Currency()) {
        // Just the percentage up to a given date has a code of its own here; every other type of
        // discount is sent as "1".
        r.codigoDesconto = titulo.TipoDesconto == TTucaTipoDesconto::tdPercentualAteDataInformada
                               ? QStringLiteral("2")
                               : QStringLiteral("1");
        r.dataDesconto = date(titulo.DataDesconto(), "ddmmyyyy");
        r.valorDesconto = cents(titulo.ValorDesconto);
    } else {
        r.codigoDesconto = QStringLiteral("0");
    }

    const QDate venc = titulo.Vencimento();
    if (titulo.PercentualMulta() > 0) {
        r.codigoMulta = Cnab240::codigoMulta(titulo);
        // Without a fine date the fine starts on the day after the due date: a title due on the
        // 10th sends the 11th.
        r.dataMulta = date(titulo.DataMulta().isValid() ? titulo.DataMulta() : venc.addDays(1),
                           "ddmmyyyy");
        r.valorMulta = Cnab240::percentualMulta(titulo);
    } else {
        r.codigoMulta = QStringLiteral("0");
    }

    const QDate protesto = titulo.DataProtesto();
    // Both a valid date and a positive number of days are needed; with one of them missing the
    // code is "3" and no days are set here.
    if (protesto.isValid() && titulo.DiasDeProtesto() > 0) {
        r.codigoProtesto = QStringLiteral("1");
        r.diasProtesto = QString::number(titulo.DiasDeProtesto());
    } else {
        r.codigoProtesto = QStringLiteral("3");
    }
    const QDate baixa = titulo.DataBaixa;
    const bool baixaDepois = baixa.isValid() && baixa > venc;
    // A write-off after the due date wins over the protest. Due on 10 March with protest on the
    // 15th, the code is "2" and the days stay empty; add a write-off on 9 April and it is "1" with
    // 30 days.
    r.codigoBaixa = protesto.isValid() && protesto > venc && !baixaDepois ? QStringLiteral("2")
                                                                         : QStringLiteral("1");
    r.diasBaixa = baixaDepois ? QString::number(daysBetween(venc, baixa)) : QString();
}

// Checks bank and trailer, takes the payee from the file and batch headers, then walks the lines,
// where a segment T opens a title and the U and W after it complete that title.
void TTucaCaixaEconomica::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    if (header.view(1, 3) != QLatin1String("104")) {
        throw Error(boleto->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ")
                    + Nome);
    }
    requireTrailer240(aRetorno);
    const ReturnLine lote = lineAt(aRetorno, 2);
    const QString nome = header.at(73, 30).trimmed();
    const QString agencia = header.at(53, 5).trimmed();
    // The six-digit payee code is read in two pieces: "123456" gives account "12345" and digit
    // "6". They are joined again for the validation and for CodigoCedente.
    const QString conta = header.at(59, 5).trimmed();
    const QString digitoConta = header.at(64, 1);
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    // The file number comes from the file header, but both dates come from the batch header.
    boleto->DataArquivo = lote.date(192, "ddmmyyyy");
    boleto->DataCreditoLanc = lote.date(200, "ddmmyyyy");
    // The kind of document is the file's own, so that a CPF is never read as a CNPJ.
    const bool cpf = lote.view(18, 1) == QLatin1String("1");
    // The document field covers columns 19 to 33 and is aligned to the right: a CPF is its last 11
    // columns, from 23 on, and a CNPJ the last 14 of the 15.
    const QString documento = cpf ? lote.at(23, 11).trimmed().right(11)
                                  : lote.at(19, 15).trimmed().right(14);

    // Has to run before the block below, which may replace the configured payee with the one from
    // the file.
    ValidarDadosRetorno(agencia, conta + digitoConta, documento, true);
    if (boleto->LeCedenteRetorno) {
        TTucaCedente &c = cedente();
        c.Nome = nome;
        c.TipoInscricao = cpf ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.setConta(conta);
        c.AgenciaDigito = QStringLiteral("0");
        c.ContaDigito = digitoConta;
        c.CodigoCedente = conta + digitoConta;
    }

    const SegmentT segmentoT = CaixaCodes::segmentoT240();
    // The title of the latest segment T. A U or W that comes before the first T has no title to go
    // to and is passed over. The pointer is kept from line to line, so the title must stay in
    // place until its segments are read.
    TTucaTitulo *titulo = nullptr;
    // Requiring line n+1 keeps the file trailer out. Lines with another letter in column 14 are
    // skipped.
    for (int n = 2; aRetorno.contains(n + 1); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        const QChar segmento = line.charAt(14);
        if (segmento == 'T') {
            titulo = &readSegmentT240(line, segmentoT);
            // Follows readSegmentT240, since the description of a motive is looked up by the
            // occurrence type held in the title.
            CaixaCodes::liquidacao240(*this, *titulo, line, &CaixaCodes::canalLiquidacao);
        } else if (segmento == 'U' && titulo) {
            readSegmentU(*titulo, line);
        } else if (segmento == 'W' && titulo) {
            readSegmentW240(*titulo, line, "Motivo da ocorrência");
        }
    }
}

// Returned by value, so a caller can adjust its copy without touching Caixa's. Carteira and number
// start one column earlier than in the remittance, which writes them at 41 and 43.
Cnab::SegmentT CaixaCodes::segmentoT240()
{
    SegmentT t;
    t.seuNumero.keep = SegmentT::Keep::Trimmed;
    t.documento = {59, 11};
    t.carteira = {40, 2};
    t.nossoNumero = {42, 15};
    // With no motives to read, the general reader leaves column 214 alone; liquidacao240 reads it,
    // because its meaning depends on the occurrence.
    t.motivos.count = 0;
    t.pagador = SegmentT::Payer::Name;
    t.bancoRecebedorZeros = 104;
    return t;
}

// The layout and the channel function are passed in, so another bank with the same segment can
// supply its own descriptions. Occurrence 06 with "01" at 216 gives "Dinheiro"; an occurrence
// outside both groups changes nothing in the title.
void CaixaCodes::liquidacao240(TTucaBancoClass &layout, TTucaTitulo &t, const ReturnLine &line,
                               QString (*canal)(int))
{
    const int ocorrencia = line.integer(16, 2, "Código de ocorrência");
    if (ocorrencia == 6 || ocorrencia == 9 || ocorrencia == 17) {
        t.CodigoLiquidacao = line.at(214, 2);
        // The code is kept as text, exactly as read; one that is not a number is described as
        // channel 0.
        t.CodigoLiquidacaoDescricao = canal(toIntOr(t.CodigoLiquidacao, 0));
        const int forma = line.integerOr(216, 2, 0);
        t.Liquidacao().FormaPagto = forma == 1   ? QStringLiteral("Dinheiro")
                                  : forma == 2 ? QStringLiteral("Cheque")
                                               : QString();
    } else if (ocorrencia == 2 || ocorrencia == 3 || ocorrencia == 26 || ocorrencia == 30) {
        // Zero and an unreadable motive are treated alike and add nothing. Otherwise one code and
        // one description are appended together, so the two lists stay in step; "08" is stored as
        // "8".
        const int motivo = line.integerOr(214, 2, 0);
        if (motivo != 0) {
            t.MotivoRejeicaoComando() << QString::number(motivo);
            t.DescricaoMotivoRejeicaoComando()
                << layout.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
        }
    }
}
