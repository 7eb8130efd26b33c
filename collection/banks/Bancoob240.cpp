// SICOOB CNAB 240: one batch with segments P, Q, R and S per title, and the return with
// segments T, U and W.
#include "collection/banks/Bancoob.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "collection/LayoutRules.h"
#include "collection/ReturnDetails.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

using LayoutRules::tipoInscricao;

struct Header240
{
    const TTucaCedente &c;
    QDateTime agora;
    int numeroRemessa;
    int versaoArquivo;
    int versaoLote;
};
using H = Header240;

const Field<H> kArquivoHeader[] = {
    {1, 3, Lit, "756"},
    {4, 4, Lit, "0000"},
    {8, 1, Lit, "0"},
    {9, 9, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 14, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {33, 20, A},
    {53, 1, Lit, "0"},
    {54, 4, N, "Cooperativa", [](const H &h) { return digits(h.c.Agencia()); }},
    {58, 1, N, "Dígito da cooperativa", [](const H &h) { return h.c.AgenciaDigito; }},
    {59, 12, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {71, 1, N, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {72, 1, A, "Dígito da cooperativa/conta",
     [](const H &h) { return h.c.DigitoVerificadorAgenciaConta; }},
    {73, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {103, 30, Lit, "SICOOB"},
    {133, 10, A},
    {143, 1, Lit, "1"},
    {144, 8, A, "Data de geração", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {152, 6, A, "Hora de geração", [](const H &h) { return time(h.agora); }},
    {158, 6, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {164, 3, N, "Versão do layout do arquivo",
     [](const H &h) { return QString::number(h.versaoArquivo); }},
    {167, 5, Lit, "00000"},
    {172, 69, A},
};

const Field<H> kLoteHeader[] = {
    {1, 3, Lit, "756"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, A},
    {14, 3, N, "Versão do layout do lote",
     [](const H &h) { return QString::number(h.versaoLote); }},
    {17, 1, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {34, 20, A},
    {54, 1, Lit, "0"},
    {55, 4, N, "Cooperativa", [](const H &h) { return digits(h.c.Agencia()); }},
    {59, 1, N, "Dígito da cooperativa", [](const H &h) { return h.c.AgenciaDigito; }},
    {60, 12, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {72, 1, N, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {73, 1, A},
    {74, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {104, 80, A},
    {184, 8, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {192, 8, A, "Data de gravação", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {200, 8, N},
    {208, 33, A},
};

// Values of a title prepared once for its four segments.
struct Segmentos
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    qint64 primeiro; // number of the P segment in the batch
    QString movimento{};
    QString nossoNumero{};
    QString especie{};
    QString codigoMora{};
    QString modalidade{};
    QString desconto{};
    QString desconto2{};
    QStringList mensagem{}; // five pieces of 40

    const TTucaSacado &s() const { return t.Sacado; }
    const TTucaSacadoAvalista &a() const { return t.Sacado.SacadoAvalista; }
    QString numero(int offset) const { return QString::number(primeiro + offset); }
    QString linha(int i) const { return i < t.Mensagem.size() ? t.Mensagem.at(i) : QString(); }
};
using S = Segmentos;

using LayoutRules::dataSeValor;

QString emissao(TTucaResponEmissao r)
{
    switch (r) {
    case TTucaResponEmissao::tbCliEmite: return QStringLiteral("2");
    case TTucaResponEmissao::tbBancoEmite: return QStringLiteral("1");
    case TTucaResponEmissao::tbBancoReemite: return QStringLiteral("3");
    case TTucaResponEmissao::tbBancoNaoReemite: return QStringLiteral("4");
    }
    return QStringLiteral("2");
}

const Field<S> kSegmentoP[] = {
    {1, 3, Lit, "756"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(0); }},
    {14, 1, Lit, "P"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, Lit, "0"},
    {19, 4, N, "Cooperativa", [](const S &s) { return digits(s.c.Agencia()); }},
    {23, 1, N, "Dígito da cooperativa", [](const S &s) { return s.c.AgenciaDigito; }},
    {24, 12, N, "Conta", [](const S &s) { return digits(s.c.Conta()); }},
    {36, 1, N, "Dígito da conta", [](const S &s) { return s.c.ContaDigito; }},
    {37, 1, A},
    {38, 10, N, "Nosso número", [](const S &s) { return s.nossoNumero; }},
    {48, 2, N, "Parcela",
     [](const S &s) { return QString::number(s.t.Parcela() == 0 ? 1 : s.t.Parcela()); }},
    {50, 2, N, "Modalidade", [](const S &s) { return s.modalidade; }},
    {52, 1, Lit, "4"},
    {53, 5, A},
    {58, 1, A, "Carteira", [](const S &s) { return s.t.Carteira(); }},
    {59, 1, Lit, "0"},
    {60, 1, A},
    {61, 1, A, "Emissão do boleto", [](const S &s) { return emissao(s.c.ResponEmissao); }},
    {62, 1, A, "Distribuição do boleto",
     [](const S &s) {
         return s.t.CarteiraEnvio == TTucaCarteiraEnvio::tceCedente ? QStringLiteral("2")
                                                                    : QStringLiteral("1");
     }},
    {63, 15, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {78, 8, A, "Vencimento", [](const S &s) { return date(s.t.Vencimento(), "ddmmyyyy"); }},
    {86, 15, N, "Valor do título", [](const S &s) { return cents(s.t.ValorDocumento()); }},
    {101, 5, Lit, "00000"},
    {106, 1, A},
    {107, 2, A, "Espécie do título", [](const S &s) { return s.especie; }},
    {109, 1, A, "Aceite",
     [](const S &s) {
         return s.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {110, 8, A, "Data de emissão", [](const S &s) { return date(s.t.DataDocumento, "ddmmyyyy"); }},
    {118, 1, N, "Código de juros", [](const S &s) { return s.codigoMora; }},
    {119, 8, A, "Data de juros",
     [](const S &s) { return dataSeValor(s.t.ValorMoraJuros, s.t.DataMoraJuros); }},
    {127, 15, N, "Juros de mora",
     [](const S &s) {
         return s.codigoMora == QLatin1String("0") ? QString() : cents(s.t.ValorMoraJuros);
     }},
    {142, 1, A, "Código do desconto", [](const S &s) { return s.desconto; }},
    {143, 8, A, "Data do desconto",
     [](const S &s) { return dataSeValor(s.t.ValorDesconto, s.t.DataDesconto); }},
    {151, 15, N, "Valor do desconto",
     [](const S &s) {
         return s.t.ValorDesconto > Currency() ? cents(s.t.ValorDesconto) : QString();
     }},
    {166, 15, N, "Valor do IOF", [](const S &s) { return cents(s.t.ValorIOF); }},
    {181, 15, N, "Valor do abatimento", [](const S &s) { return cents(s.t.ValorAbatimento); }},
    {196, 25, A, "Seu número", [](const S &s) { return s.t.SeuNumero; }},
    {221, 1, A, "Código de protesto",
     [](const S &s) {
         return s.t.DataProtesto().isValid() ? QStringLiteral("1") : QStringLiteral("3");
     }},
    {222, 2, N, "Dias para protesto",
     [](const S &s) { return QString::number(s.t.DiasDeProtesto()); }},
    {224, 1, Lit, "0"},
    {225, 3, A},
    {228, 2, Lit, "09"},
    {230, 10, Lit, "0000000000"},
    {240, 1, A},
};

const Field<S> kSegmentoQ[] = {
    {1, 3, Lit, "756"},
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
     [](const S &s) { return joinAddress(s.s().Logradouro, s.s().Numero, s.s().Complemento); }},
    {114, 15, AT, "Bairro do pagador", [](const S &s) { return s.s().Bairro; }},
    {129, 8, N, "CEP do pagador", [](const S &s) { return digits(s.s().CEP); }},
    {137, 15, AT, "Cidade do pagador", [](const S &s) { return s.s().Cidade; }},
    {152, 2, A, "UF do pagador", [](const S &s) { return s.s().UF; }},
    {154, 1, A, "Tipo de inscrição do avalista",
     [](const S &s) {
         return s.a().CNPJCPF.isEmpty() ? QStringLiteral("0") : tipoInscricao(s.a().Pessoa);
     }},
    {155, 15, N, "CNPJ/CPF do avalista", [](const S &s) { return digits(s.a().CNPJCPF); }},
    {170, 30, AT, "Nome do avalista", [](const S &s) { return s.a().NomeAvalista; }},
    {200, 10, A},
    {210, 3, Lit, "000"},
    {213, 28, A},
};

const Field<S> kSegmentoR[] = {
    {1, 3, Lit, "756"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(2); }},
    {14, 1, Lit, "R"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, A, "Código do segundo desconto", [](const S &s) { return s.desconto2; }},
    {19, 8, A, "Data do segundo desconto",
     [](const S &s) { return dataSeValor(s.t.ValorDesconto2, s.t.DataDesconto2); }},
    {27, 15, N, "Valor do segundo desconto",
     [](const S &s) {
         return s.t.ValorDesconto2 > Currency() ? cents(s.t.ValorDesconto2) : QString();
     }},
    {42, 1, Lit, "0"},
    {43, 8, N},
    {51, 15, N},
    {66, 1, A, "Código da multa",
     [](const S &s) {
         if (s.t.PercentualMulta <= 0)
             return QStringLiteral("0");
         return s.t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2");
     }},
    {67, 8, A, "Data da multa", [](const S &s) { return date(s.t.DataMulta, "ddmmyyyy"); }},
    {75, 15, N, "Valor da multa",
     [](const S &s) {
         return s.t.PercentualMulta > 0 ? LayoutRules::hundredths(s.t.PercentualMulta)
                                        : QString();
     }},
    {90, 10, A},
    {100, 40, AT, "Mensagem 1", [](const S &s) { return s.linha(0); }},
    {140, 40, AT, "Mensagem 2", [](const S &s) { return s.linha(1); }},
    {180, 20, A},
    {200, 8, A, "Data limite de pagamento",
     [](const S &s) { return date(s.t.DataLimitePagto, "ddmmyyyy"); }},
    {208, 3, Lit, "000"},
    {211, 5, Lit, "00000"},
    {216, 1, A},
    {217, 12, N},
    {229, 1, A},
    {230, 1, A},
    {231, 1, Lit, "0"},
    {232, 9, A},
};

const Field<S> kSegmentoS[] = {
    {1, 3, Lit, "756"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(3); }},
    {14, 1, Lit, "S"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, Lit, "3"},
    {19, 40, AT, "Mensagem 1", [](const S &s) { return s.mensagem.at(0); }},
    {59, 40, AT, "Mensagem 2", [](const S &s) { return s.mensagem.at(1); }},
    {99, 40, AT, "Mensagem 3", [](const S &s) { return s.mensagem.at(2); }},
    {139, 40, AT, "Mensagem 4", [](const S &s) { return s.mensagem.at(3); }},
    {179, 40, AT, "Mensagem 5", [](const S &s) { return s.mensagem.at(4); }},
    {219, 22, A},
};

struct Trailer240
{
    int entradas; // the remittance's entries: the headers and one per title
};
using T = Trailer240;

const Field<T> kLoteTrailer[] = {
    {1, 3, Lit, "756"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "5"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const T &t) { return QString::number(4 * t.entradas - 2); }},
    {24, 6, N, "Títulos do lote", [](const T &t) { return QString::number(t.entradas - 1); }},
    {30, 17, N},
    {47, 6, N},
    {53, 17, N},
    {70, 46, N},
    {116, 125, A},
};

const Field<T> kArquivoTrailer[] = {
    {1, 3, Lit, "756"},
    {4, 4, Lit, "9999"},
    {8, 1, Lit, "9"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo", [](const T &t) { return QString::number(4 * t.entradas); }},
    {30, 6, N},
    {36, 205, A},
};

} // namespace

QString TTucaBancoob::GerarRegistroHeader240(int numeroRemessa)
{
    NumeroSequencialRegistroNoLote = 0;
    const H h{cedente(), TucaBoleto()->now(), numeroRemessa, LayoutVersaoArquivo,
              LayoutVersaoLote};
    return buildRecord<H>(kArquivoHeader, h, 240, QStringLiteral("header do arquivo")) + kCrLf
           + buildRecord<H>(kLoteHeader, h, 240, QStringLiteral("header do lote"));
}

QString TTucaBancoob::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    S s{titulo, cedente(), NumeroSequencialRegistroNoLote + 1};
    s.movimento = codigoMovimento240(titulo.OcorrenciaOriginal.Tipo);
    // A title without a number goes without a digit; the bank numbers it.
    const QString nn = titulo.NossoNumero();
    if (LayoutRules::withoutLeadingZeros(nn).isEmpty())
        s.nossoNumero = nn;
    else
        s.nossoNumero = nn + CalcularDigitoVerificador(titulo);

    static const char *const kEspecies[][2] = {
        {"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"},
        {"DR", "06"},  {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"},
        {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},
        {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},
        {"ME", "21"},  {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"BDP", "32"},
    };
    // Compared as written: a kind in small letters or with blanks is not one of the bank's.
    s.especie = QStringLiteral("99");
    for (const auto &e : kEspecies) {
        if (titulo.EspecieDoc == QLatin1String(e[0]))
            s.especie = QString::fromLatin1(e[1]);
    }

    // The interest code the title gives, else the one its interest calls for. The title
    // itself is left as it is, so a second file comes out the same.
    s.codigoMora = titulo.CodigoMora();
    if (s.codigoMora.isEmpty()) {
        s.codigoMora = QStringLiteral("0");
        if (titulo.ValorMoraJuros > Currency()) {
            if (titulo.CodigoMoraJuros == TTucaCodigoJuros::cjValorDia)
                s.codigoMora = QStringLiteral("1");
            else if (titulo.CodigoMoraJuros == TTucaCodigoJuros::cjTaxaMensal)
                s.codigoMora = QStringLiteral("2");
        }
    }
    s.modalidade = cedente().Modalidade.trimmed().isEmpty() ? QStringLiteral("02")
                                                            : cedente().Modalidade;
    s.desconto = TipoDescontoToString(titulo.TipoDesconto);
    s.desconto2 = TipoDescontoToString(titulo.TipoDesconto2);
    QString texto = titulo.Mensagem.join(QString());
    texto.remove('\r');
    texto.remove('\n');
    for (int i = 0; i < 5; ++i)
        s.mensagem << texto.mid(40 * i, 40);

    const QString registros = buildRecord<S>(kSegmentoP, s, 240, where) + kCrLf
                              + buildRecord<S>(kSegmentoQ, s, 240, where) + kCrLf
                              + buildRecord<S>(kSegmentoR, s, 240, where) + kCrLf
                              + buildRecord<S>(kSegmentoS, s, 240, where);
    NumeroSequencialRegistroNoLote += 4;
    return registros;
}

QString TTucaBancoob::GerarRegistroTrailler240(const QStringList &aRemessa)
{
    const T t{int(aRemessa.size())};
    return buildRecord<T>(kLoteTrailer, t, 240, QStringLiteral("trailer do lote")) + kCrLf
           + buildRecord<T>(kArquivoTrailer, t, 240, QStringLiteral("trailer do arquivo"));
}

void TTucaBancoob::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    LayoutRules::checkReturnBank(*this, header, 1, Numero);
    const ReturnLine lote = lineAt(aRetorno, 2);
    TTucaCedente &c = cedente();
    if (boleto->LeCedenteRetorno)
        c.TipoInscricao = lote.integerOr(18, 1, 0) == 1 ? TTucaPessoa::pFisica
                                                         : TTucaPessoa::pJuridica;
    const QString nome = header.at(73, 30).trimmed();
    const QString agencia = header.at(53, 5).trimmed();
    const QString conta = header.at(59, 12).trimmed();
    const QString digitoConta = header.at(71, 1);
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    boleto->DataArquivo = header.date(144, "ddmmyyyy");
    if (lote.integerOr(200, 6, 0) != 0)
        boleto->DataCreditoLanc = lote.date(200, "ddmmyyyy");
    const QString documento = c.TipoInscricao == TTucaPessoa::pJuridica
                                  ? lote.at(19, 15).trimmed().right(14)
                                  : lote.at(23, 11).trimmed().right(11);

    if (!boleto->LeCedenteRetorno) {
        if (documento != digits(c.CNPJCPF()))
            throw Error(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
        if (toIntOr(agencia, -1) != toIntOr(digits(c.Agencia()), -2)) {
            throw Error(QStringLiteral("Agencia do arquivo %1 inválida, config %2")
                            .arg(agencia, digits(c.Agencia())));
        }
        // Accounts are numbers: zeros in front do not make another account.
        const QString daConfig = digits(c.Conta()) + c.ContaDigito;
        if (LayoutRules::withoutLeadingZeros(conta + digitoConta)
            != LayoutRules::withoutLeadingZeros(daConfig)) {
            throw Error(
                QStringLiteral("Conta do arquivo %1 inválida, config %2").arg(conta, daConfig));
        }
    } else {
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.setAgencia(agencia);
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = digitoConta;
        c.CodigoCedente = conta + digitoConta;
    }

    static const AmountField kAmountsT[] = {
        {199, 15, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };

    forEachTitleSegment(
        aRetorno,
        [&](const ReturnLine &line) -> TTucaTitulo & {
            TTucaTitulo &t = novoTitulo();
            t.SeuNumero = line.at(106, 25).trimmed();
            t.NumeroDocumento = line.at(59, 15);
            applyReturnOccurrence(t, line, 16);
            t.setVencimento(line.date(74, "ddmmyyyy"));
            t.setValorDocumento(line.cents(82, 15, "Valor do título"));
            readFields(t, line, {}, kAmountsT, {});
            t.setNossoNumero(line.at(40, 7));
            t.setCarteira(line.at(58, 1));
            t.CodigoLiquidacao = line.at(214, 2);
            switch (line.charAt(133).unicode()) {
            case '1':
                t.Sacado.Pessoa = TTucaPessoa::pFisica;
                t.Sacado.CNPJCPF = line.at(138, 11);
                break;
            case '2':
                t.Sacado.Pessoa = TTucaPessoa::pJuridica;
                t.Sacado.CNPJCPF = line.at(135, 14);
                break;
            default:
                t.Sacado.Pessoa = TTucaPessoa::pOutras;
                break;
            }
            t.Sacado.NomeSacado = line.at(149, 40).trimmed();
            readMotives(t, line, 214, 5, true, [&](int motivo) {
                return CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
            });
            return t;
        },
        [&](TTucaTitulo &t, const ReturnLine &line) {
            const QChar segmento = line.charAt(14);
            if (segmento == 'U') {
                readSegmentU(t, line);
            } else if (segmento == 'W') {
                const TTucaTipoOcorrencia tipo =
                    CodOcorrenciaToTipo(line.integer(16, 2, "Código de ocorrência"));
                t.MotivoRejeicaoComando << line.at(29, 2);
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(
                    tipo, line.integer(29, 2, "Motivo"));
            }
        });
}
