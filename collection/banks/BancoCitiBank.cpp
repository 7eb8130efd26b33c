// Citibank: nosso número and its digit, the barcode and the CNAB 240 remittance.
#include "collection/banks/BancoCitiBank.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "collection/OccurrenceTable.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

using enum TTucaTipoOcorrencia;

const QString kCrLf = QStringLiteral("\r\n");
const char *const kCitibank = "745";

// Movements of the remittance; any other occurrence registers the title ("01").
const Occurrences::Code kMovimentos[] = {
    {2, toRemessaBaixar, nullptr},
    {4, toRemessaConcederAbatimento, nullptr},
    {7, toRemessaConcederDesconto, nullptr},
    {6, toRemessaAlterarVencimento, nullptr},
    {9, toRemessaProtestar, nullptr},
    {11, toRemessaSustarProtesto, nullptr},
};

using LayoutRules::tipoInscricao;

struct Header
{
    const TTucaCedente &c;
    QDateTime agora;
    int numeroRemessa;
};
using H = Header;

const Field<H> kArquivoHeader[] = {
    {1, 3, Lit, kCitibank},
    {4, 4, Lit, "0000"},
    {8, 1, Lit, "0"},
    {9, 9, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 14, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {33, 20, A, "Código do beneficiário", [](const H &h) { return h.c.CodigoCedente; }},
    {53, 5, Lit, "00000"},
    {58, 1, A},
    {59, 12, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {71, 2, A},
    {73, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {103, 30, Lit, "CITIBANK"},
    {133, 10, A},
    {143, 1, Lit, "1"},
    {144, 8, A, "Data de geração", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {152, 6, A, "Hora de geração", [](const H &h) { return time(h.agora); }},
    {158, 6, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {164, 3, Lit, "040"},
    {167, 5, Lit, "01600"},
    {172, 69, A},
};

const Field<H> kLoteHeader[] = {
    {1, 3, Lit, kCitibank},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, A},
    {14, 3, Lit, "030"},
    {17, 1, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {34, 20, A, "Código do beneficiário", [](const H &h) { return h.c.CodigoCedente; }},
    {54, 5, Lit, "00000"},
    {59, 1, A},
    {60, 12, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {72, 2, A},
    {74, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {104, 80, A},
    {184, 8, Lit, "00000000"},
    {192, 8, A, "Data de gravação", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {200, 8, Lit, "00000000"},
    {208, 33, A},
};

// Values of a title prepared once for its two segments.
struct Segmentos
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    int primeiro; // number of the P segment in the batch
    QString movimento{};
    QString nossoNumero{}; // with its digit
    QString emissao{};
    QString codigoProtesto{};
    QString diasProtesto{};
    QString codigoBaixa{};
    QString tipoAvalista{};

    const TTucaSacado &s() const { return t.Sacado; }
    const TTucaSacadoAvalista &a() const { return t.Sacado.SacadoAvalista; }
    QString numero(int offset) const { return QString::number(primeiro + offset); }
    QString cep() const { return digits(s().CEP).rightJustified(8, '0'); }
};
using S = Segmentos;

const Field<S> kSegmentoP[] = {
    {1, 3, Lit, kCitibank},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(0); }},
    {14, 1, Lit, "P"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 5, Lit, "00000"},
    {23, 1, A},
    {24, 12, N, "Conta", [](const S &s) { return digits(s.c.Conta()); }},
    {36, 2, A},
    {38, 12, A, "Nosso número", [](const S &s) { return s.nossoNumero; }},
    {50, 8, A},
    {58, 1, A, "Modalidade", [](const S &s) { return s.c.Modalidade.left(1); }},
    {59, 1, Lit, "1"},
    {60, 1, A},
    {61, 1, A, "Emissão do boleto", [](const S &s) { return s.emissao; }},
    {62, 1, A},
    {63, 10, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {73, 5, A},
    {78, 8, A, "Vencimento", [](const S &s) { return date(s.t.Vencimento(), "ddmmyyyy"); }},
    {86, 15, N, "Valor do título", [](const S &s) { return cents(s.t.ValorDocumento()); }},
    {101, 5, Lit, "00000"},
    {106, 1, A},
    {107, 2, A, "Espécie do título",
     [](const S &s) {
         const QString e = s.t.EspecieDoc.toUpper();
         return e == QLatin1String("DM") || e == QLatin1String("DMI") ? QStringLiteral("03")
                                                                      : QStringLiteral("99");
     }},
    {109, 1, A, "Aceite",
     [](const S &s) {
         return s.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {110, 8, A, "Data de emissão", [](const S &s) { return date(s.t.DataDocumento, "ddmmyyyy"); }},
    {118, 1, Lit, "1"},
    {119, 8, Lit, "00000000"},
    {127, 15, N, "Juros de mora", [](const S &s) { return cents(s.t.ValorMoraJuros); }},
    {142, 1, Lit, "1"},
    {143, 8, A, "Data do desconto",
     [](const S &s) {
         return s.t.ValorDesconto.isZero() ? QStringLiteral("00000000")
                                           : date(s.t.Vencimento(), "ddmmyyyy");
     }},
    {151, 15, N, "Valor do desconto", [](const S &s) { return cents(s.t.ValorDesconto); }},
    {166, 15, N, "Valor do IOF", [](const S &s) { return cents(s.t.ValorIOF); }},
    {181, 15, N, "Valor do abatimento", [](const S &s) { return cents(s.t.ValorAbatimento); }},
    {196, 25, A, "Identificação do título", [](const S &s) { return s.t.NumeroDocumento; }},
    {221, 1, A, "Código de protesto", [](const S &s) { return s.codigoProtesto; }},
    {222, 2, N, "Dias para protesto", [](const S &s) { return s.diasProtesto; }},
    {224, 1, A, "Código de baixa", [](const S &s) { return s.codigoBaixa; }},
    {225, 3, A},
    {228, 2, Lit, "09"},
    {230, 10, N},
    {240, 1, A},
};

const Field<S> kSegmentoQ[] = {
    {1, 3, Lit, kCitibank},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(1); }},
    {14, 1, Lit, "Q"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, A, "Tipo de inscrição do pagador",
     [](const S &s) { return tipoInscricao(s.s().Pessoa); }},
    {19, 15, N, "CNPJ/CPF do pagador", [](const S &s) { return digits(s.s().CNPJCPF); }},
    {34, 40, AT, "Nome do pagador", [](const S &s) { return s.s().NomeSacado; }},
    {74, 40, AT, "Endereço do pagador",
     [](const S &s) {
         QString endereco = s.s().Logradouro;
         if (!s.s().Numero.isEmpty())
             endereco += QStringLiteral(", ") + s.s().Numero;
         return endereco.trimmed();
     }},
    {114, 15, AT, "Bairro do pagador", [](const S &s) { return s.s().Bairro; }},
    {129, 5, N, "CEP do pagador", [](const S &s) { return s.cep().left(5); }},
    {134, 3, N, "Sufixo do CEP do pagador", [](const S &s) { return s.cep().mid(5); }},
    {137, 15, AT, "Cidade do pagador", [](const S &s) { return s.s().Cidade; }},
    {152, 2, A, "UF do pagador", [](const S &s) { return s.s().UF; }},
    {154, 1, A, "Tipo de inscrição do avalista", [](const S &s) { return s.tipoAvalista; }},
    {155, 15, N, "CNPJ/CPF do avalista", [](const S &s) { return digits(s.a().CNPJCPF); }},
    {170, 40, AT, "Nome do avalista", [](const S &s) { return s.a().NomeAvalista; }},
    {210, 9, N},
    {219, 22, A},
};

struct Trailer
{
    int entradas; // the remittance's entries: the headers and one per title
    Currency total;
};
using T = Trailer;

const Field<T> kLoteTrailer[] = {
    {1, 3, Lit, kCitibank},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "5"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const T &t) { return QString::number(t.entradas * 2); }},
    {24, 6, N, "Títulos do lote", [](const T &t) { return QString::number(t.entradas - 1); }},
    {30, 17, N, "Valor dos títulos", [](const T &t) { return cents(t.total); }},
    {47, 69, N},
    {116, 125, A},
};

const Field<T> kArquivoTrailer[] = {
    {1, 3, Lit, kCitibank},
    {4, 4, Lit, "9999"},
    {8, 1, Lit, "9"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo",
     [](const T &t) { return QString::number(t.entradas * 2 + 2); }},
    {30, 6, Lit, "000000"},
    {36, 205, A},
};

} // namespace

TTucaBancoCitiBank::TTucaBancoCitiBank(TTucaBanco *owner) : TTucaBancoClass(owner)
{
    Numero = 745;
    Digito = 5;
    Nome = QStringLiteral("CITIBANK");
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 5;
    TamanhoConta = 12;
    TamanhoCarteira = 3;
}

QString TTucaBancoCitiBank::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    return QString::number(LayoutRules::modulo11(Modulo, titulo.NossoNumero()).digit);
}

QString TTucaBancoCitiBank::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return titulo.NossoNumero() + '-' + CalcularDigitoVerificador(titulo);
}

QString TTucaBancoCitiBank::MontarCampoCodigoCedente(const TTucaTitulo &)
{
    const TTucaCedente &c = cedente();
    const auto digito = [](const QString &d) {
        return d.trimmed().isEmpty() ? QString() : QStringLiteral("-") + d;
    };
    return c.Agencia().right(5) + digito(c.AgenciaDigito) + '/' + c.Conta()
           + digito(c.ContaDigito);
}

QString TTucaBancoCitiBank::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    // The Cosmos account is ten digits with its check digit; the barcode takes its last nine.
    // Zeros that the account size added in front are not part of it.
    const TTucaCedente &c = cedente();
    QString cosmos = digits(c.Conta()) + digits(c.ContaDigito);
    while (cosmos.size() > 10 && cosmos.startsWith('0'))
        cosmos.remove(0, 1);
    cosmos = zeroPad(cosmos, 10, QStringLiteral("Conta Cosmos"), where);
    const QString codigo =
        QStringLiteral("745") + '9' + CalcularFatorVencimento(titulo.Vencimento())
        + zeroPad(cents(titulo.ValorDocumento()), 10, QStringLiteral("Valor do título"), where)
        + '3'
        + LayoutRules::digitsField(titulo.Carteira(), 3, QStringLiteral("Carteira"), where)
        + cosmos.mid(1)
        + zeroPad(titulo.NossoNumero() + CalcularDigitoVerificador(titulo), 12,
                  QStringLiteral("Nosso número"), where);
    return barcodeWithCheckDigit(codigo);
}

QString TTucaBancoCitiBank::GerarRegistroHeader240(int numeroRemessa)
{
    ValorTotalDocs = Currency();
    const H h{cedente(), TucaBoleto()->now(), numeroRemessa};
    return buildRecord<H>(kArquivoHeader, h, 240, QStringLiteral("header do arquivo")) + kCrLf
           + buildRecord<H>(kLoteHeader, h, 240, QStringLiteral("header do lote"));
}

QString TTucaBancoCitiBank::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    const int index = TucaBoleto()->ListadeBoletos().IndexOf(&titulo);
    const TTucaCedente &c = cedente();
    S s{titulo, c, 2 * std::max(index, 0) + 1};
    s.movimento = LayoutRules::remittanceCode(kMovimentos, titulo.OcorrenciaOriginal.Tipo);
    s.nossoNumero = titulo.NossoNumero() + CalcularDigitoVerificador(titulo);
    // Citibank prints the slip unless the payee does.
    s.emissao = c.ResponEmissao == TTucaResponEmissao::tbCliEmite ? QStringLiteral("2")
                                                                   : QStringLiteral("1");
    const QDate venc = titulo.Vencimento();
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        s.codigoProtesto = QStringLiteral("1");
        s.diasProtesto = QString::number(daysBetween(venc, titulo.DataProtesto()));
    } else {
        s.codigoProtesto = QStringLiteral("3");
        s.diasProtesto = QStringLiteral("00");
    }
    s.codigoBaixa = titulo.DataBaixa.isValid() && titulo.DataBaixa > venc ? QStringLiteral("1")
                                                                          : QStringLiteral("2");
    const TTucaSacadoAvalista &a = titulo.Sacado.SacadoAvalista;
    if (LayoutRules::withoutLeadingZeros(digits(a.CNPJCPF)).isEmpty())
        s.tipoAvalista = QStringLiteral("0"); // no guarantor
    else
        s.tipoAvalista = tipoInscricao(a.Pessoa);

    const QString registros = buildRecord<S>(kSegmentoP, s, 240, where) + kCrLf
                              + buildRecord<S>(kSegmentoQ, s, 240, where);
    ValorTotalDocs += titulo.ValorDocumento();
    return registros;
}

QString TTucaBancoCitiBank::GerarRegistroTrailler240(const QStringList &aRemessa)
{
    const T t{int(aRemessa.size()), ValorTotalDocs};
    return buildRecord<T>(kLoteTrailer, t, 240, QStringLiteral("trailer do lote")) + kCrLf
           + buildRecord<T>(kArquivoTrailer, t, 240, QStringLiteral("trailer do arquivo"));
}
