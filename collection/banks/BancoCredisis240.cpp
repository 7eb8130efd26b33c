// CrediSIS CNAB 240: one batch with segments P, Q and R per title, and the return with segments
// T and U.
#include "collection/banks/BancoCredisis.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "collection/LayoutRules.h"
#include "collection/ReturnDetails.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString tipoInscricao(TTucaPessoa p)
{
    return p == TTucaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1");
}

struct Header240
{
    const TTucaCedente &c;
    QDateTime agora;
    int numeroRemessa;
};
using H = Header240;

const Field<H> kArquivoHeader[] = {
    {1, 3, Lit, "097"},
    {4, 4, Lit, "0000"},
    {8, 1, Lit, "0"},
    {9, 9, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 14, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {33, 20, N, "Convênio", [](const H &h) { return h.c.Convenio.trimmed(); }},
    {53, 5, N, "Agência", [](const H &h) { return h.c.Agencia(); }},
    {58, 1, A},
    {59, 12, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {71, 1, NR, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {72, 1, A},
    {73, 30, AT, "Nome do beneficiário",
     [](const H &h) { return upperAscii(removeAccents(h.c.Nome)); }},
    {103, 30, Lit, "097CENTRALCREDI"},
    {133, 10, A},
    {143, 1, Lit, "1"},
    {144, 8, A, "Data de geração", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {152, 6, A, "Hora de geração", [](const H &h) { return time(h.agora); }},
    {158, 6, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {164, 3, Lit, "101"},
    {167, 56, A},
    {223, 3, Lit, "CSP"},
    {226, 15, A},
};

const Field<H> kLoteHeader[] = {
    {1, 3, Lit, "097"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, A},
    {14, 3, Lit, "060"},
    {17, 1, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return tipoInscricao(h.c.TipoInscricao); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {34, 20, N, "Convênio", [](const H &h) { return h.c.Convenio.trimmed(); }},
    {54, 5, N, "Agência", [](const H &h) { return h.c.Agencia(); }},
    {59, 1, A},
    {60, 12, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {72, 1, NR, "Dígito da conta", [](const H &h) { return h.c.ContaDigito; }},
    {73, 1, A},
    {74, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {104, 80, A},
    {184, 8, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {192, 8, A, "Data de gravação", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {200, 41, A},
};

// Values of a title prepared once for its three segments.
struct Segmentos
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    int primeiro; // number of the P segment in the batch
    QString movimento{};
    QString nossoNumero{}; // the printed nosso número
    QString especie{};
    QString cep{};
    QString diasProtesto{};

    const TTucaSacado &s() const { return t.Sacado; }
    QString numero(int offset) const { return QString::number(primeiro + offset); }
};
using S = Segmentos;

QString emissao(TTucaResponEmissao r)
{
    switch (r) {
    case TTucaResponEmissao::tbCliEmite: return QStringLiteral("22");
    case TTucaResponEmissao::tbBancoEmite: return QStringLiteral("11");
    case TTucaResponEmissao::tbBancoReemite: return QStringLiteral("41");
    case TTucaResponEmissao::tbBancoNaoReemite: return QStringLiteral("52");
    }
    return QStringLiteral("22");
}

using LayoutRules::dataSeValor;

// The bank reads these amounts with two more places: the cents are followed by "00".
QString valorComCasas(Currency valor)
{
    return valor > Currency() ? cents(valor).rightJustified(13, '0') + QStringLiteral("00")
                              : QString();
}

QString codigoProtesto(const TTucaTitulo &t)
{
    if (!t.DataProtesto().isValid())
        return QStringLiteral("3");
    return t.TipoDiasProtesto() == TTucaTipoDiasIntrucao::diUteis ? QStringLiteral("2")
                                                                  : QStringLiteral("1");
}

const Field<S> kSegmentoP[] = {
    {1, 3, Lit, "097"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(1); }},
    {14, 1, Lit, "P"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 5, N, "Agência", [](const S &s) { return s.c.Agencia(); }},
    {23, 1, A},
    {24, 12, N, "Conta", [](const S &s) { return s.c.Conta(); }},
    {36, 1, NR, "Dígito da conta", [](const S &s) { return s.c.ContaDigito; }},
    {37, 1, A},
    {38, 20, A, "Nosso número", [](const S &s) { return s.nossoNumero; }},
    {58, 2, Lit, "11"},
    {60, 1, A},
    {61, 2, A, "Emissão e distribuição", [](const S &s) { return emissao(s.c.ResponEmissao); }},
    {63, 15, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {78, 8, A, "Vencimento", [](const S &s) { return date(s.t.Vencimento(), "ddmmyyyy"); }},
    {86, 15, N, "Valor do título", [](const S &s) { return cents(s.t.ValorDocumento()); }},
    {101, 5, N, "Agência cobradora", [](const S &s) { return s.c.Agencia(); }},
    {106, 1, A},
    {107, 2, A, "Espécie do título", [](const S &s) { return s.especie; }},
    {109, 1, A, "Aceite",
     [](const S &s) {
         return s.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {110, 8, A, "Data de emissão", [](const S &s) { return date(s.t.DataDocumento, "ddmmyyyy"); }},
    {118, 1, A, "Código de juros",
     [](const S &s) {
         return s.t.ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("3");
     }},
    {119, 8, A, "Data de juros",
     [](const S &s) { return dataSeValor(s.t.ValorMoraJuros, s.t.DataMoraJuros); }},
    {127, 15, N, "Juros de mora", [](const S &s) { return valorComCasas(s.t.ValorMoraJuros); }},
    {142, 1, A, "Código do desconto",
     [](const S &s) {
         if (s.t.ValorDesconto <= Currency())
             return QStringLiteral("0");
         return s.t.DataDesconto.isValid() ? QStringLiteral("1") : QStringLiteral("3");
     }},
    {143, 8, A, "Data do desconto",
     [](const S &s) { return dataSeValor(s.t.ValorDesconto, s.t.DataDesconto); }},
    {151, 15, N, "Valor do desconto", [](const S &s) { return valorComCasas(s.t.ValorDesconto); }},
    {166, 30, A},
    {196, 25, A, "Seu número", [](const S &s) { return s.t.SeuNumero; }},
    {221, 1, A, "Código de protesto", [](const S &s) { return codigoProtesto(s.t); }},
    {222, 2, N, "Dias para protesto", [](const S &s) { return s.diasProtesto; }},
    {224, 4, A},
    {228, 2, Lit, "09"},
    {230, 11, A},
};

const Field<S> kSegmentoQ[] = {
    {1, 3, Lit, "097"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(2); }},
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
    {129, 5, N, "CEP do pagador", [](const S &s) { return s.cep.left(5); }},
    {134, 3, N, "Sufixo do CEP", [](const S &s) { return s.cep.mid(5); }},
    {137, 15, AT, "Cidade do pagador", [](const S &s) { return s.s().Cidade; }},
    {152, 2, A, "UF do pagador", [](const S &s) { return s.s().UF; }},
    {154, 56, A},
    {210, 3, Lit, "097"},
    {213, 20, A, "Nosso número no banco", [](const S &s) { return s.nossoNumero.mid(3); }},
    {233, 8, A},
};

const Field<S> kSegmentoR[] = {
    {1, 3, Lit, "097"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(3); }},
    {14, 1, Lit, "R"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 48, N},
    {66, 1, A, "Código da multa",
     [](const S &s) {
         return s.t.PercentualMulta > 0 ? QStringLiteral("2") : QStringLiteral("0");
     }},
    {67, 8, A, "Data da multa",
     [](const S &s) {
         return s.t.PercentualMulta > 0 ? date(s.t.DataMoraJuros, "ddmmyyyy")
                                        : QStringLiteral("00000000");
     }},
    {75, 15, N, "Multa",
     [](const S &s) {
         return s.t.PercentualMulta > 0
                    ? LayoutRules::hundredths(s.t.PercentualMulta).rightJustified(13, '0')
                          + QStringLiteral("00")
                    : QString();
     }},
    {90, 151, A},
};

struct Trailer240
{
    int entradas; // entries of the remittance list: the headers and one per title
};
using T = Trailer240;

const Field<T> kLoteTrailer[] = {
    {1, 3, Lit, "097"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "5"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const T &t) { return QString::number(3 * t.entradas - 1); }},
    {24, 23, N},
    {47, 194, A},
};

const Field<T> kArquivoTrailer[] = {
    {1, 3, Lit, "097"},
    {4, 4, Lit, "9999"},
    {8, 1, Lit, "9"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo",
     [](const T &t) { return QString::number(3 * t.entradas + 1); }},
    {30, 211, A},
};

} // namespace

QString TTucaBancoCredisis::GerarRegistroHeader240(int numeroRemessa)
{
    const H h{cedente(), TucaBoleto()->now(), numeroRemessa};
    return buildRecord<H>(kArquivoHeader, h, 240, QStringLiteral("header do arquivo")) + kCrLf
           + buildRecord<H>(kLoteHeader, h, 240, QStringLiteral("header do lote"));
}

QString TTucaBancoCredisis::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    // Three segments for each title before this one in the list.
    int posicao = 0;
    for (const auto &t : TucaBoleto()->ListadeBoletos()) {
        if (t.get() == &titulo)
            break;
        ++posicao;
    }
    S s{titulo, cedente(), 3 * posicao};
    s.movimento = codigoMovimento240(titulo.OcorrenciaOriginal.Tipo);
    s.nossoNumero = MontarCampoNossoNumero(titulo);

    // The bank's code of the kind goes in the file only: the title keeps its own.
    static const LayoutRules::Especie kEspecies[] = {
        {"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"}, {"NE", "21"}, {"NF", "23"},
    };
    s.especie = LayoutRules::especieCode(kEspecies, titulo.EspecieDoc);
    s.cep = zeroPad(digits(titulo.Sacado.CEP), 8, QStringLiteral("CEP do pagador"), where);

    const QDate protesto = titulo.DataProtesto();
    s.diasProtesto =
        protesto.isValid() && protesto > titulo.Vencimento()
            ? zeroPad(QString::number(daysBetween(titulo.Vencimento(), protesto)), 2,
                      QStringLiteral("Dias para protesto"), where)
            : QStringLiteral("00");

    return buildRecord<S>(kSegmentoP, s, 240, where) + kCrLf
           + buildRecord<S>(kSegmentoQ, s, 240, where) + kCrLf
           + buildRecord<S>(kSegmentoR, s, 240, where);
}

QString TTucaBancoCredisis::GerarRegistroTrailler240(const QStringList &aRemessa)
{
    const T t{int(aRemessa.size())};
    return buildRecord<T>(kLoteTrailer, t, 240, QStringLiteral("trailer do lote")) + kCrLf
           + buildRecord<T>(kArquivoTrailer, t, 240, QStringLiteral("trailer do arquivo"));
}

void TTucaBancoCredisis::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const Return240 file(*boleto, aRetorno, Numero, Nome);
    const ReturnLine &header = file.header();
    const bool pessoaFisica = header.integerOr(18, 1, 0) == 1;
    // The file writes the CNPJ/CPF in fourteen positions: zeros in front of a CPF are no part
    // of it.
    QString documento = file.documentoCedente();
    if (pessoaFisica && documento.size() > 11)
        documento = documento.right(11);

    TTucaCedente &c = cedente();
    if (!boleto->LeCedenteRetorno) {
        if (LayoutRules::withoutLeadingZeros(documento)
            != LayoutRules::withoutLeadingZeros(digits(c.CNPJCPF())))
            throw Error(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    } else {
        // Only a reading that asks for it takes the payee from the file.
        c.Nome = file.nomeCedente();
        c.TipoInscricao = pessoaFisica ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
        c.setCNPJCPF(documento);
        c.Convenio = LayoutRules::withoutLeadingZeros(header.at(33, 9)).trimmed();
        c.setAgencia(header.at(53, 5).trimmed());
        c.AgenciaDigito = header.at(58, 1).trimmed();
        c.setConta(header.at(59, 12).trimmed());
        c.ContaDigito = header.at(71, 1).trimmed();
    }

    static const TextField kTextsT[] = {
        {106, 25, &TTucaTitulo::SeuNumero},
        {59, 15, &TTucaTitulo::NumeroDocumento},
    };
    static const AmountField kAmountsT[] = {
        {199, 15, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };

    file.readTitles(
        [&](const ReturnLine &line) -> TTucaTitulo & {
            TTucaTitulo &t = novoTitulo();
            readFields(t, line, kTextsT, kAmountsT, {});
            t.setCarteira(line.at(58, 1));
            t.setVencimento(line.date(74, "ddmmyyyy"));
            t.setValorDocumento(line.cents(82, 15, "Valor do título"));
            t.setNossoNumero(line.at(52, 6));
            applyReturnOccurrence(t, line, 16);
            readMotives(t, line, 214, 5, false, [&](int motivo) {
                return CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
            });
            if (t.NumeroDocumento.trimmed().isEmpty())
                t.NumeroDocumento = t.NossoNumero();
            return t;
        },
        [&](TTucaTitulo &t, const ReturnLine &line) {
            readSegmentU(t, line, kSegmentoUValorPagoRecebido);
        });
}
