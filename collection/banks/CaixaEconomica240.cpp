// Caixa CNAB 240 (SIGCB): one batch with segments P, Q and R per title and S for its
// messages, and the return with segments T, U and W.
#include "collection/banks/CaixaEconomica.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Message lines a title can carry: two in segment R and five in segment S.
constexpr int kMaxMensagens = 7;

QString tipoInscricao(TTucaPessoa p)
{
    return p == TTucaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2");
}

struct Header
{
    const TTucaCedente &c;
    QDateTime agora;
    QString agencia{};
    QString codigo{};
    int numeroRemessa = 0;
    int versaoArquivo = 0;
    int versaoLote = 0;
    bool homologacao = false;
};
using H = Header;

const Field<H> kArquivoHeader[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "0000"},
    {8, 1, Lit, "0"},
    {9, 9, A},
    {18, 1, N, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 14, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {33, 20, N},
    {53, 5, N, "Agência", [](const H &h) { return h.agencia; }},
    {58, 1, NR, "Dígito da agência", [](const H &h) { return h.c.AgenciaDigito; }},
    {59, 6, N, "Código do beneficiário", [](const H &h) { return h.codigo; }},
    {65, 7, N},
    {72, 1, Lit, "0"},
    {73, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {103, 30, Lit, "CAIXA ECONOMICA FEDERAL"},
    {133, 10, A},
    {143, 1, Lit, "1"},
    {144, 8, N, "Data de geração", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {152, 6, N, "Hora de geração", [](const H &h) { return time(h.agora); }},
    {158, 6, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {164, 3, N, "Versão do layout do arquivo",
     [](const H &h) { return QString::number(h.versaoArquivo); }},
    {167, 5, N},
    {172, 20, A},
    {192, 20, A, "Situação do arquivo",
     [](const H &h) {
         return h.homologacao ? QStringLiteral("REMESSA-TESTE") : QStringLiteral("REMESSA-PRODUCAO");
     }},
    {212, 29, A},
};

const Field<H> kLoteHeader[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, Lit, "00"},
    {14, 3, N, "Versão do layout do lote", [](const H &h) { return QString::number(h.versaoLote); }},
    {17, 1, A},
    {18, 1, N, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {34, 6, N, "Código do beneficiário", [](const H &h) { return h.codigo; }},
    {40, 14, N},
    {54, 5, N, "Agência", [](const H &h) { return h.agencia; }},
    {59, 1, NR, "Dígito da agência", [](const H &h) { return h.c.AgenciaDigito; }},
    {60, 6, N, "Código do beneficiário", [](const H &h) { return h.codigo; }},
    {66, 7, N},
    {73, 1, Lit, "0"},
    {74, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {104, 80, A},
    {184, 8, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {192, 8, N, "Data de gravação", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {200, 8, N},
    {208, 33, A},
};

// Values of a title prepared once for its segments.
struct Segmentos
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    int registro = 0; // number of the segment being written
    QString agencia{};
    QString codigo{};
    QString movimento{};
    QString modalidade{};
    QString nossoNumero{};
    QString especie{};
    QString codigoJuros{};
    QString dataJuros{};
    QString valorJuros{};
    QString codigoDesconto{};
    QString dataDesconto{};
    QString valorDesconto{};
    QString codigoMulta{};
    QString dataMulta{};
    QString valorMulta{};
    QString codigoProtesto{};
    QString diasProtesto{};
    QString codigoBaixa{};
    QString diasBaixa{};
    bool semVersao50 = false;

    const TTucaSacado &p() const { return t.Sacado; }
    const TTucaSacadoAvalista &a() const { return t.Sacado.SacadoAvalista; }
    QString numero() const { return QString::number(registro); }
    QString mensagem(int i) const { return i < t.Mensagem.size() ? t.Mensagem.at(i) : QString(); }
    // With three lines or more, the first two travel in segment R and the others in S.
    bool mensagemLonga() const { return t.Mensagem.size() >= 3; }
};
using S = Segmentos;

const Field<S> kSegmentoP[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
    {14, 1, Lit, "P"},
    {15, 1, A},
    {16, 2, N, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 5, N, "Agência", [](const S &s) { return s.agencia; }},
    {23, 1, NR, "Dígito da agência", [](const S &s) { return s.c.AgenciaDigito; }},
    {24, 6, N, "Código do beneficiário", [](const S &s) { return s.codigo; }},
    {30, 11, N},
    {41, 2, NR, "Modalidade", [](const S &s) { return s.modalidade; }},
    {43, 15, N, "Nosso número", [](const S &s) { return s.nossoNumero; }},
    {58, 1, Lit, "1"},
    {59, 1, Lit, "1"},
    {60, 1, Lit, "2"},
    {61, 2, N, "Emissão e distribuição",
     [](const S &s) {
         switch (s.c.ResponEmissao) {
         case TTucaResponEmissao::tbCliEmite: return QStringLiteral("20");
         case TTucaResponEmissao::tbBancoEmite: return QStringLiteral("11");
         case TTucaResponEmissao::tbBancoReemite: return QStringLiteral("41");
         case TTucaResponEmissao::tbBancoNaoReemite: return QStringLiteral("52");
         }
         return QStringLiteral("20");
     }},
    {63, 11, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {74, 4, A},
    {78, 8, N, "Vencimento", [](const S &s) { return date(s.t.Vencimento(), "ddmmyyyy"); }},
    {86, 15, N, "Valor do título", [](const S &s) { return cents(s.t.ValorDocumento()); }},
    {101, 5, N},
    {106, 1, Lit, "0"},
    {107, 2, A, "Espécie do título", [](const S &s) { return s.especie; }},
    {109, 1, A, "Aceite",
     [](const S &s) {
         return s.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {110, 8, N, "Data de emissão", [](const S &s) { return date(s.t.DataDocumento, "ddmmyyyy"); }},
    {118, 1, A, "Código de juros", [](const S &s) { return s.codigoJuros; }},
    {119, 8, N, "Data de juros", [](const S &s) { return s.dataJuros; }},
    {127, 15, N, "Juros de mora", [](const S &s) { return s.valorJuros; }},
    {142, 1, N, "Código do desconto", [](const S &s) { return s.codigoDesconto; }},
    {143, 8, N, "Data do desconto", [](const S &s) { return s.dataDesconto; }},
    {151, 15, N, "Valor do desconto", [](const S &s) { return s.valorDesconto; }},
    {166, 15, N, "Valor do IOF", [](const S &s) { return cents(s.t.ValorIOF); }},
    {181, 15, N, "Valor do abatimento", [](const S &s) { return cents(s.t.ValorAbatimento); }},
    {196, 25, A, "Uso da empresa",
     [](const S &s) { return s.t.SeuNumero.isEmpty() ? s.t.NumeroDocumento : s.t.SeuNumero; }},
    {221, 1, N, "Código de protesto", [](const S &s) { return s.codigoProtesto; }},
    {222, 2, N, "Dias para protesto", [](const S &s) { return s.diasProtesto; }},
    {224, 1, N, "Código de baixa", [](const S &s) { return s.codigoBaixa; }},
    {225, 3, N, "Dias para baixa", [](const S &s) { return s.diasBaixa; }},
    {228, 2, Lit, "09"},
    {230, 10, N},
    {240, 1, A},
};

const Field<S> kSegmentoQ[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
    {14, 1, Lit, "Q"},
    {15, 1, A},
    {16, 2, N, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, N, "Tipo de inscrição do pagador",
     [](const S &s) {
         return s.p().Pessoa == TTucaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1");
     }},
    {19, 15, N, "CNPJ/CPF do pagador", [](const S &s) { return digits(s.p().CNPJCPF); }},
    {34, 40, AT, "Nome do pagador", [](const S &s) { return s.p().NomeSacado; }},
    {74, 40, AT, "Endereço do pagador",
     [](const S &s) { return joinAddress(s.p().Logradouro, s.p().Numero, s.p().Complemento); }},
    {114, 15, AT, "Bairro do pagador", [](const S &s) { return s.p().Bairro; }},
    {129, 8, N, "CEP do pagador", [](const S &s) { return digits(s.p().CEP); }},
    {137, 15, AT, "Cidade do pagador", [](const S &s) { return s.p().Cidade; }},
    {152, 2, A, "UF do pagador", [](const S &s) { return s.p().UF; }},
    {154, 1, N, "Tipo de inscrição do sacador/avalista",
     [](const S &s) {
         if (s.a().NomeAvalista.isEmpty())
             return QStringLiteral("0");
         return s.a().Pessoa == TTucaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1");
     }},
    {155, 15, N, "CNPJ/CPF do sacador/avalista", [](const S &s) { return digits(s.a().CNPJCPF); }},
    {170, 40, AT, "Sacador/avalista", [](const S &s) { return s.a().NomeAvalista; }},
    {210, 3, A, "Banco correspondente",
     [](const S &s) { return s.semVersao50 ? QStringLiteral("000") : QString(); }},
    {213, 28, A},
};

const Field<S> kSegmentoR[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
    {14, 1, Lit, "R"},
    {15, 1, A},
    {16, 2, N, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, Lit, "0"},
    {19, 8, N},
    {27, 15, N},
    {42, 1, Lit, "0"},
    {43, 8, N},
    {51, 15, N},
    {66, 1, N, "Código da multa", [](const S &s) { return s.codigoMulta; }},
    {67, 8, N, "Data da multa", [](const S &s) { return s.dataMulta; }},
    {75, 15, N, "Valor da multa", [](const S &s) { return s.valorMulta; }},
    {90, 10, A},
    {100, 40, AT, "Mensagem 1",
     [](const S &s) { return s.mensagemLonga() ? s.mensagem(0) : QString(); }},
    {140, 40, AT, "Mensagem 2",
     [](const S &s) { return s.mensagemLonga() ? s.mensagem(1) : QString(); }},
    {180, 50, A, "E-mail do pagador", [](const S &s) { return s.p().Email; }},
    {230, 11, A},
};

const Field<S> kSegmentoSCurto[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
    {14, 1, Lit, "S"},
    {15, 1, A},
    {16, 2, N, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, Lit, "2"},
    {19, 2, Lit, "00"},
    {21, 140, AT, "Mensagem",
     [](const S &s) {
         return s.t.Mensagem.size() == 1 ? s.mensagem(0)
                                         : s.mensagem(0) + QStringLiteral(" / ") + s.mensagem(1);
     }},
    {161, 2, Lit, "00"},
    {163, 78, A},
};

const Field<S> kSegmentoSLongo[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(); }},
    {14, 1, Lit, "S"},
    {15, 1, A},
    {16, 2, N, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, Lit, "3"},
    {19, 40, AT, "Mensagem 3", [](const S &s) { return s.mensagem(2); }},
    {59, 40, AT, "Mensagem 4", [](const S &s) { return s.mensagem(3); }},
    {99, 40, AT, "Mensagem 5", [](const S &s) { return s.mensagem(4); }},
    {139, 40, AT, "Mensagem 6", [](const S &s) { return s.mensagem(5); }},
    {179, 40, AT, "Mensagem 7", [](const S &s) { return s.mensagem(6); }},
    {219, 22, A},
};

struct Trailer
{
    int registros; // detail segments of the batch
    int titulos;
    Currency total;
};
using T = Trailer;

const Field<T> kLoteTrailer[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "5"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const T &t) { return QString::number(t.registros + 2); }},
    {24, 6, N, "Quantidade de títulos", [](const T &t) { return QString::number(t.titulos); }},
    {30, 17, N, "Valor total dos títulos", [](const T &t) { return cents(t.total); }},
    {47, 6, N},
    {53, 17, N},
    {70, 6, N},
    {76, 17, N},
    {93, 148, A},
};

const Field<T> kArquivoTrailer[] = {
    {1, 3, Lit, "104"},
    {4, 4, Lit, "9999"},
    {8, 1, Lit, "9"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo", [](const T &t) { return QString::number(t.registros + 4); }},
    {30, 211, A},
};

QString especie240(const QString &especieDoc)
{
    static const char *const kEspecies[] = {"CH",  "DM", "DMI", "DS", "DSI", "DR", "LC",
                                            "NCC", "NCE", "NCI", "NCR", "NP", "NPR", "TM",
                                            "TS",  "NS", "RC",  "FAT", "ND", "AP",  "ME",
                                            "PC",  "NF", "DD",  "CPR"};
    const QString e = especieDoc.toUpper();
    for (int i = 0; i < int(std::size(kEspecies)); ++i) {
        if (e == QLatin1String(kEspecies[i]))
            return QString::number(i + 1).rightJustified(2, '0');
    }
    return QStringLiteral("99");
}

// A Caixa 240 return ends with its file trailer (record type 9); a file that ends elsewhere
// was cut short.
void requireTrailer240(const Cnab::ReturnFile &lines)
{
    const ReturnLine last = lineAt(lines, int(lines.size()));
    if (lines.size() < 3 || last.charAt(8) != '9')
        last.fail(QStringLiteral("o arquivo termina sem o registro trailer do arquivo."));
}

} // namespace

QString TTucaCaixaEconomica::GerarRegistroHeader240(int numeroRemessa)
{
    // A new file: no segment or amount of an earlier remittance counts in this one.
    fQtRegLote = 0;
    fValorTotalDocs = Currency();
    const QString where = QStringLiteral("header do arquivo");
    H h{cedente(), TucaBoleto()->now()};
    h.agencia = zeroPad(digits(h.c.Agencia()), 5, QStringLiteral("Agência"), where);
    h.codigo = codigoCedente6(where);
    h.numeroRemessa = numeroRemessa;
    h.versaoArquivo = LayoutVersaoArquivo;
    h.versaoLote = LayoutVersaoLote;
    h.homologacao = TucaBoleto()->Homologacao;
    return buildRecord<H>(kArquivoHeader, h, 240, where) + kCrLf
           + buildRecord<H>(kLoteHeader, h, 240, QStringLiteral("header do lote"));
}

QString TTucaCaixaEconomica::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    if (titulo.Mensagem.size() > kMaxMensagens) {
        throw Error(QStringLiteral("O %1 tem %2 linhas de mensagem e o arquivo CNAB 240 da "
                                   "Caixa leva no máximo %3.")
                        .arg(where)
                        .arg(titulo.Mensagem.size())
                        .arg(kMaxMensagens));
    }
    S s{titulo, cedente()};
    s.agencia = zeroPad(digits(s.c.Agencia()), 5, QStringLiteral("Agência"), where);
    s.codigo = codigoCedente6(where);
    s.modalidade = CalcularModalidade(titulo);
    s.nossoNumero = titulo.NossoNumero().trimmed().isEmpty()
                        ? QString()
                        : MontarNossoNumeroCompleto(titulo).mid(2);
    s.movimento = TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo);
    s.especie = especie240(titulo.EspecieDoc);
    s.semVersao50 = LayoutVersaoArquivo != 50;

    const bool comJuros = titulo.ValorMoraJuros > Currency();
    const QString codigoMora = titulo.CodigoMora();
    s.codigoJuros = !codigoMora.isEmpty() ? codigoMora.left(1)
                    : comJuros            ? QStringLiteral("1")
                                          : QStringLiteral("3");
    s.dataJuros = comJuros && titulo.DataMoraJuros.isValid() ? date(titulo.DataMoraJuros,
                                                                    "ddmmyyyy")
                                                             : QString();
    s.valorJuros = comJuros ? cents(titulo.ValorMoraJuros) : QString();

    if (titulo.ValorDesconto > Currency()) {
        s.codigoDesconto = titulo.TipoDesconto == TTucaTipoDesconto::tdPercentualAteDataInformada
                               ? QStringLiteral("2")
                               : QStringLiteral("1");
        s.dataDesconto = date(titulo.DataDesconto, "ddmmyyyy");
        s.valorDesconto = cents(titulo.ValorDesconto);
    } else {
        s.codigoDesconto = QStringLiteral("0");
    }

    const QDate venc = titulo.Vencimento();
    if (titulo.PercentualMulta > 0) {
        s.codigoMulta = titulo.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2");
        s.dataMulta = date(titulo.DataMulta.isValid() ? titulo.DataMulta : venc.addDays(1),
                           "ddmmyyyy");
        s.valorMulta = QString::number(roundHalfEven(titulo.PercentualMulta * 100.0));
    } else {
        s.codigoMulta = QStringLiteral("0");
    }

    const QDate protesto = titulo.DataProtesto();
    if (protesto.isValid() && titulo.DiasDeProtesto() > 0) {
        s.codigoProtesto = QStringLiteral("1");
        s.diasProtesto = QString::number(titulo.DiasDeProtesto());
    } else {
        s.codigoProtesto = QStringLiteral("3");
    }
    const QDate baixa = titulo.DataBaixa;
    const bool baixaDepois = baixa.isValid() && baixa > venc;
    s.codigoBaixa = protesto.isValid() && protesto > venc && !baixaDepois ? QStringLiteral("2")
                                                                         : QStringLiteral("1");
    s.diasBaixa = baixaDepois ? QString::number(daysBetween(venc, baixa)) : QString();

    // Built in full before the batch counters move, so a refused title changes nothing.
    QStringList segments;
    int registro = fQtRegLote;
    const auto add = [&](std::span<const Field<S>> layout) {
        s.registro = ++registro;
        segments << buildRecord<S>(layout, s, 240, where);
    };
    add(kSegmentoP);
    add(kSegmentoQ);
    add(kSegmentoR);
    if (!titulo.Mensagem.isEmpty())
        add(s.mensagemLonga() ? std::span<const Field<S>>(kSegmentoSLongo)
                              : std::span<const Field<S>>(kSegmentoSCurto));
    fQtRegLote = registro;
    fValorTotalDocs += titulo.ValorDocumento();
    return segments.join(kCrLf);
}

QString TTucaCaixaEconomica::GerarRegistroTrailler240(const QStringList &aRemessa)
{
    const T t{fQtRegLote, int(aRemessa.size()) - 1, fValorTotalDocs};
    const QString text =
        buildRecord<T>(kLoteTrailer, t, 240, QStringLiteral("trailer do lote")) + kCrLf
        + buildRecord<T>(kArquivoTrailer, t, 240, QStringLiteral("trailer do arquivo"));
    fQtRegLote = 0;
    fValorTotalDocs = Currency();
    return text;
}

void TTucaCaixaEconomica::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    if (header.at(1, 3) != QLatin1String("104")) {
        throw Error(boleto->NomeArqRetorno + QStringLiteral("não é um arquivo de retorno do ")
                    + Nome);
    }
    requireTrailer240(aRetorno);
    const ReturnLine lote = lineAt(aRetorno, 2);
    const QString nome = header.at(73, 30).trimmed();
    const QString agencia = header.at(53, 5).trimmed();
    const QString conta = header.at(59, 5).trimmed();
    const QString digitoConta = header.at(64, 1);
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    boleto->DataArquivo = lote.date(192, "ddmmyyyy");
    boleto->DataCreditoLanc = lote.date(200, "ddmmyyyy");
    // The kind of document is the file's own, so that a CPF is never read as a CNPJ.
    const bool cpf = lote.at(18, 1) == QLatin1String("1");
    const QString documento = cpf ? lote.at(23, 11).trimmed().right(11)
                                  : lote.at(19, 15).trimmed().right(14);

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

    static const TextField kTextsT[] = {
        {59, 11, &TTucaTitulo::NumeroDocumento},
    };
    static const AmountField kAmountsT[] = {
        {199, 15, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };

    TTucaTitulo *titulo = nullptr;
    for (int n = 2; n < aRetorno.size(); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        const QChar segmento = line.charAt(14);
        if (segmento == 'T') {
            TTucaTitulo &t = novoTitulo();
            titulo = &t;
            readFields(t, line, kTextsT, kAmountsT, {});
            t.SeuNumero = line.at(106, 25).trimmed();
            t.Sacado.NomeSacado = line.at(149, 40);
            applyReturnOccurrence(t, line, 16);
            t.setVencimento(line.date(74, "ddmmyyyy"));
            t.setValorDocumento(line.cents(82, 15, "Valor do título"));
            t.setCarteira(line.at(40, 2));
            t.setNossoNumero(line.at(42, 15));

            const int ocorrencia = line.integer(16, 2, "Código de ocorrência");
            if (ocorrencia == 6 || ocorrencia == 9 || ocorrencia == 17) {
                t.CodigoLiquidacao = line.at(214, 2);
                t.CodigoLiquidacaoDescricao =
                    CodigoLiquidacao_Descricao(toIntOr(t.CodigoLiquidacao, 0));
                const int forma = line.integerOr(216, 2, 0);
                t.Liquidacao.FormaPagto = forma == 1   ? QStringLiteral("Dinheiro")
                                          : forma == 2 ? QStringLiteral("Cheque")
                                                       : QString();
            } else if (ocorrencia == 2 || ocorrencia == 3 || ocorrencia == 26
                       || ocorrencia == 30) {
                const int motivo = line.integerOr(214, 2, 0);
                if (motivo != 0) {
                    t.MotivoRejeicaoComando << QString::number(motivo);
                    t.DescricaoMotivoRejeicaoComando
                        << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
                }
            }
            const int bancoRecebedor = line.integerOr(97, 3, -1);
            t.Liquidacao.Banco = bancoRecebedor == 0 ? Numero : bancoRecebedor;
            t.Liquidacao.Agencia = line.at(100, 5);
            t.Liquidacao.Origem.clear();
        } else if (segmento == 'U' && titulo) {
            readSegmentU(*titulo, line);
        } else if (segmento == 'W' && titulo) {
            const TTucaTipoOcorrencia tipo =
                CodOcorrenciaToTipo(line.integer(16, 2, "Código de ocorrência"));
            const int motivo = line.integer(29, 2, "Motivo da ocorrência");
            titulo->MotivoRejeicaoComando << line.at(29, 2);
            titulo->DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(tipo, motivo);
        }
    }
}
