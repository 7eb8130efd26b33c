#include "collection/banks/Uniprime.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const LayoutRules::Especie kEspecies[] = {
    {"DM", "01"}, {"NP", "02"},  {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
    {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"Outros", "99"},
};

struct Header
{
    const TTucaCedente &c;
    QString hoje{};
    int numeroRemessa = 0;
};

const Field<Header> kHeader[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 20, N, "Código da empresa", [](const Header &h) { return h.c.CodigoCedente; }},
    {47, 30, AT, "Nome do cedente", [](const Header &h) { return h.c.Nome; }},
    {77, 3, Lit, "099"},
    {80, 15, Lit, "UNIPRIME"},
    {95, 6, A, "Data de gravação", [](const Header &h) { return h.hoje; }},
    {101, 8, A},
    {109, 2, Lit, "MX"},
    {111, 7, N, "Número da remessa",
     [](const Header &h) { return QString::number(h.numeroRemessa); }},
    {118, 277, A},
    {395, 6, Lit, "000001"},
};

// Values of a title worked out once for its detail and message records.
struct Detalhe
{
    const TTucaTitulo &t;
    BradescoFamily400::TitleControl controle;
    QString ocorrencia{};
    QString especie{};
    QString instrucoes{};
    QString dataDesconto{};
    int sequencia = 0;

    const TTucaSacado &s() const { return t.Sacado; }
};
using D = Detalhe;

const Field<D> kDetalhe[] = {
    {1, 1, Lit, "1"},
    {2, 19, N},
    {21, 1, Lit, "0"},
    {22, 3, N, "Carteira", [](const D &d) { return d.controle.carteira; }},
    {25, 5, N, "Agência", [](const D &d) { return d.controle.agencia; }},
    {30, 7, N, "Conta", [](const D &d) { return d.controle.conta; }},
    {37, 1, A, "Dígito da conta", [](const D &d) { return d.controle.contaDigito; }},
    {38, 25, A, "Seu número", [](const D &d) { return d.t.SeuNumero; }},
    {63, 3, Lit, "000"},
    {66, 1, A, "Código da multa",
     [](const D &d) {
         return d.t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0");
     }},
    {67, 4, N, "Percentual de multa",
     [](const D &d) { return LayoutRules::hundredths(d.t.PercentualMulta); }},
    {71, 11, N, "Nosso número", [](const D &d) { return d.controle.nossoNumero; }},
    {82, 1, A, "Dígito do nosso número", [](const D &d) { return d.controle.digito; }},
    {83, 10, N, "Desconto por dia de antecipação",
     [](const D &d) { return cents(d.t.ValorDescontoAntDia); }},
    {93, 1, A, "Emissão do boleto",
     [](const D &d) {
         return d.t.CarteiraEnvio == TTucaCarteiraEnvio::tceCedente ? QStringLiteral("2")
                                                                    : QStringLiteral("1");
     }},
    {94, 12, A},
    {106, 1, Lit, "2"},
    {107, 2, A},
    {109, 2, A, "Ocorrência", [](const D &d) { return d.ocorrencia; }},
    {111, 10, A, "Número do documento", [](const D &d) { return d.t.NumeroDocumento; }},
    {121, 6, A, "Vencimento", [](const D &d) { return date(d.t.Vencimento(), "ddmmyy"); }},
    {127, 13, N, "Valor do título", [](const D &d) { return cents(d.t.ValorDocumento()); }},
    {140, 8, N},
    {148, 2, A, "Espécie do título", [](const D &d) { return d.especie; }},
    {150, 1, Lit, "N"},
    {151, 6, A, "Data de emissão", [](const D &d) { return date(d.t.DataDocumento, "ddmmyy"); }},
    {157, 4, A, "Instruções", [](const D &d) { return d.instrucoes; }},
    {161, 13, N, "Juros de mora", [](const D &d) { return cents(d.t.ValorMoraJuros); }},
    {174, 6, A, "Data limite do desconto", [](const D &d) { return d.dataDesconto; }},
    {180, 13, N, "Valor do desconto", [](const D &d) { return cents(d.t.ValorDesconto); }},
    {193, 13, N, "Valor do IOF", [](const D &d) { return cents(d.t.ValorIOF); }},
    {206, 13, N, "Valor do abatimento", [](const D &d) { return cents(d.t.ValorAbatimento); }},
    {219, 2, A, "Tipo de inscrição do pagador",
     [](const D &d) { return LayoutRules::inscricao(d.s().Pessoa); }},
    {221, 14, N, "CNPJ/CPF do pagador", [](const D &d) { return digits(d.s().CNPJCPF); }},
    {235, 40, AT, "Nome do pagador", [](const D &d) { return d.s().NomeSacado; }},
    {275, 40, AT, "Endereço do pagador",
     [](const D &d) { return BradescoFamily400::fullAddress(d.s()); }},
    {315, 12, A},
    {327, 8, A, "CEP do pagador", [](const D &d) { return digits(d.s().CEP); }},
    {335, 60, AT, "Mensagem",
     [](const D &d) { return d.t.Mensagem.isEmpty() ? QString() : d.t.Mensagem.first(); }},
    {395, 6, N, "Sequencial", [](const D &d) { return QString::number(d.sequencia); }},
};

} // namespace

TTucaUniprime::TTucaUniprime(TTucaBanco *owner) : BradescoFamily400(owner)
{
    Numero = 99;
    Digito = 4;
    Nome = QStringLiteral("Uniprime");
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    Codigos = UniprimeCodes::tabelas();
}

QString TTucaUniprime::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    return nossoNumeroDigit(titulo.Carteira() + titulo.NossoNumero());
}

QString TTucaUniprime::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    return barcode(titulo, agencyField(titulo)
                               + zeroPad(titulo.Carteira(), 2, QStringLiteral("Carteira"), where)
                               + zeroPad(titulo.NossoNumero(), 11,
                                         QStringLiteral("Nosso número"), where)
                               + accountField(titulo) + QStringLiteral("0"));
}

QString TTucaUniprime::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return titulo.Carteira() + '/' + titulo.NossoNumero() + '-' + CalcularDigitoVerificador(titulo);
}

void TTucaUniprime::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    const Header h{cedente(), date(TucaBoleto()->now().date(), "ddmmyy"), numeroRemessa};
    aRemessa << upperAscii(buildRecord<Header>(kHeader, h, 400, QStringLiteral("registro header")));
}

void TTucaUniprime::GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    D d{titulo, bradescoControl(titulo)};
    d.ocorrencia = LayoutRules::remittanceCode(bradescoRemittanceInstructions(),
                                               titulo.OcorrenciaOriginal.Tipo);
    d.especie = LayoutRules::especieCode(kEspecies, titulo.EspecieDoc);

    // A protest date asks for protest ("06") after its days; an "other changes" instruction
    // carries no instructions of its own.
    const QDate venc = titulo.Vencimento();
    const auto two = [&where](const QString &v, const QString &field) {
        return zeroPad(v.trimmed(), 2, field, where);
    };
    if (titulo.DataProtesto().isValid() && titulo.DataProtesto() > venc) {
        d.instrucoes = QStringLiteral("06")
                       + two(QString::number(daysBetween(venc, titulo.DataProtesto())),
                             QStringLiteral("Dias para protesto"));
    } else if (d.ocorrencia == QLatin1String("31")) {
        d.instrucoes = QStringLiteral("9999");
    } else {
        d.instrucoes = two(titulo.Instrucao1, QStringLiteral("Instrução 1"))
                       + two(titulo.Instrucao2, QStringLiteral("Instrução 2"));
    }
    d.dataDesconto = titulo.DataDesconto.isValid() && titulo.DataDesconto >= QDate(2000, 1, 1)
                         ? date(titulo.DataDesconto, "ddmmyy")
                         : QStringLiteral("000000");

    d.sequencia = int(aRemessa.size()) + 1;
    aRemessa << upperAscii(buildRecord<D>(kDetalhe, d, 400, where));
    if (titulo.Mensagem.size() >= 2)
        aRemessa << upperAscii(messageRecord(titulo, d.controle, false, d.sequencia + 1));
}
