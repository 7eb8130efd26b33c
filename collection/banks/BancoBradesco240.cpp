// Bradesco CNAB 240: one batch with segments P, Q and R per title, and the return with
// segments T and U.
#include "collection/banks/BancoBradesco.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct Header240
{
    const TTucaCedente &c;
    int banco;
    QDateTime agora;
    int numeroRemessa;

    QString tipoInscricao() const
    {
        return c.TipoInscricao == TTucaPessoa::pFisica ? QStringLiteral("1") : QStringLiteral("2");
    }
    // The account's check digit: the first of two characters, or the only one.
    QString digitoConta() const
    {
        const QString &d = c.ContaDigito;
        return d.size() >= 2 ? d.mid(d.size() - 2, 1) : d;
    }
    // The agency/account check digit, when ContaDigito carries one as its second character.
    QString digitoAgenciaConta() const
    {
        return c.ContaDigito.size() >= 2 ? c.ContaDigito.right(1) : QString();
    }
};
using H = Header240;

const Field<H> kArquivoHeader[] = {
    {1, 3, N, "Banco", [](const H &h) { return QString::number(h.banco); }},
    {4, 4, Lit, "0000"},
    {8, 1, Lit, "0"},
    {9, 9, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return h.tipoInscricao(); }},
    {19, 14, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {33, 20, N, "Convênio", [](const H &h) { return h.c.Convenio; }},
    {53, 5, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {58, 1, A, "Dígito da agência", [](const H &h) { return h.c.AgenciaDigito; }},
    {59, 12, N, "Conta", [](const H &h) { return h.c.Conta(); }},
    {71, 1, A, "Dígito da conta", [](const H &h) { return h.digitoConta(); }},
    {72, 1, A},
    {73, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {103, 30, Lit, "BRADESCO"},
    {133, 10, A},
    {143, 1, Lit, "1"},
    {144, 8, A, "Data de geração", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {152, 6, A, "Hora de geração", [](const H &h) { return time(h.agora); }},
    {158, 6, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {164, 3, Lit, "084"},
    {167, 5, Lit, "06250"},
    {172, 20, A},
    {192, 20, Lit, "REMESSA-PRODUCAO"},
    {212, 29, A},
};

const Field<H> kLoteHeader[] = {
    {1, 3, N, "Banco", [](const H &h) { return QString::number(h.banco); }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, A},
    {14, 3, Lit, "042"},
    {17, 1, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return h.tipoInscricao(); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {34, 20, N, "Convênio", [](const H &h) { return h.c.Convenio; }},
    {54, 5, N, "Agência", [](const H &h) { return h.c.Agencia(); }},
    {59, 1, N, "Dígito da agência", [](const H &h) { return digits(h.c.AgenciaDigito); }},
    {60, 12, N, "Conta", [](const H &h) { return h.c.Conta(); }},
    {72, 1, N, "Dígito da conta", [](const H &h) { return h.digitoConta(); }},
    {73, 1, A, "Dígito agência/conta", [](const H &h) { return h.digitoAgenciaConta(); }},
    {74, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {104, 40, A},
    {144, 40, A},
    {184, 8, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {192, 8, A, "Data de gravação", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {200, 8, N},
    {208, 33, A},
};

// Values of a title prepared once for its three segments.
struct Segmentos
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    int banco;
    int registro; // number of the P segment in the batch
    QString movimento{};
    QString digitoNossoNumero{};
    QString tipoCarteira{};
    QString emissao{};
    QString especie{};
    QString codigoMora{};
    QString codigoDesconto{};
    QString codigoProtesto{};
    QString diasProtesto{};
    QString codigoBaixa{};
    QString diasBaixa{};
    QString codigoMulta{};
    QString dataMulta{};
    QString valorMulta{};

    QString numero(int offset) const { return QString::number(registro + offset); }
};
using S = Segmentos;

const Field<S> kSegmentoP[] = {
    {1, 3, N, "Banco", [](const S &s) { return QString::number(s.banco); }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(0); }},
    {14, 1, Lit, "P"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 5, N, "Agência", [](const S &s) { return digits(s.c.Agencia()); }},
    {23, 1, A, "Dígito da agência",
     [](const S &s) {
         return s.c.AgenciaDigito.isEmpty() ? QStringLiteral("0") : s.c.AgenciaDigito;
     }},
    {24, 12, N, "Conta", [](const S &s) { return s.c.Conta(); }},
    {36, 1, N, "Dígito da conta", [](const S &s) { return s.c.ContaDigito; }},
    {37, 1, A},
    {38, 3, N, "Carteira", [](const S &s) { return s.t.Carteira(); }},
    {41, 5, N},
    {46, 11, N, "Nosso número", [](const S &s) { return s.t.NossoNumero(); }},
    {57, 1, A, "Dígito do nosso número", [](const S &s) { return s.digitoNossoNumero; }},
    {58, 1, A, "Tipo de carteira", [](const S &s) { return s.tipoCarteira; }},
    {59, 1, Lit, "1"},
    {60, 1, Lit, "1"},
    {61, 1, A, "Emissão do boleto", [](const S &s) { return s.emissao; }},
    {62, 1, A, "Distribuição do boleto", [](const S &s) { return s.emissao; }},
    {63, 15, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {78, 8, A, "Vencimento", [](const S &s) { return date(s.t.Vencimento(), "ddmmyyyy"); }},
    {86, 15, N, "Valor do título", [](const S &s) { return cents(s.t.ValorDocumento()); }},
    {101, 5, N},
    {106, 1, Lit, "0"},
    {107, 2, A, "Espécie do título", [](const S &s) { return s.especie; }},
    {109, 1, A, "Aceite",
     [](const S &s) {
         return s.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {110, 8, A, "Data de emissão", [](const S &s) { return date(s.t.DataDocumento, "ddmmyyyy"); }},
    {118, 1, A, "Código de juros", [](const S &s) { return s.codigoMora; }},
    {119, 8, A, "Data de juros",
     [](const S &s) {
         return s.t.ValorMoraJuros > Currency() ? date(s.t.DataMoraJuros, "ddmmyyyy")
                                                : QStringLiteral("00000000");
     }},
    {127, 15, N, "Juros de mora",
     [](const S &s) {
         return s.t.ValorMoraJuros > Currency() ? cents(s.t.ValorMoraJuros) : QString();
     }},
    {142, 1, A, "Código do desconto", [](const S &s) { return s.codigoDesconto; }},
    {143, 8, A, "Data do desconto",
     [](const S &s) {
         return s.t.ValorDesconto > Currency() ? date(s.t.DataDesconto, "ddmmyyyy")
                                               : QStringLiteral("00000000");
     }},
    {151, 15, N, "Valor do desconto",
     [](const S &s) {
         return s.t.ValorDesconto > Currency() ? cents(s.t.ValorDesconto) : QString();
     }},
    {166, 15, N, "Valor do IOF", [](const S &s) { return cents(s.t.ValorIOF); }},
    {181, 15, N, "Valor do abatimento", [](const S &s) { return cents(s.t.ValorAbatimento); }},
    {196, 25, A, "Identificação do título na empresa",
     [](const S &s) { return s.t.SeuNumero.isEmpty() ? s.t.NumeroDocumento : s.t.SeuNumero; }},
    {221, 1, A, "Código de protesto", [](const S &s) { return s.codigoProtesto; }},
    {222, 2, N, "Dias para protesto", [](const S &s) { return s.diasProtesto; }},
    {224, 1, A, "Código de baixa", [](const S &s) { return s.codigoBaixa; }},
    {225, 3, N, "Dias para baixa", [](const S &s) { return s.diasBaixa; }},
    {228, 2, Lit, "09"},
    {230, 10, N},
    {240, 1, A},
};

const Field<S> kSegmentoQ[] = {
    {1, 3, N, "Banco", [](const S &s) { return QString::number(s.banco); }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(1); }},
    {14, 1, Lit, "Q"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, A, "Tipo de inscrição do pagador",
     [](const S &s) {
         return s.t.Sacado.Pessoa == TTucaPessoa::pJuridica ? QStringLiteral("2")
                                                            : QStringLiteral("1");
     }},
    {19, 15, N, "CNPJ/CPF do pagador", [](const S &s) { return digits(s.t.Sacado.CNPJCPF); }},
    {34, 40, AT, "Nome do pagador", [](const S &s) { return s.t.Sacado.NomeSacado; }},
    {74, 40, AT, "Endereço do pagador",
     [](const S &s) {
         const TTucaSacado &p = s.t.Sacado;
         return joinAddress(p.Logradouro, p.Numero, p.Complemento);
     }},
    {114, 15, AT, "Bairro do pagador", [](const S &s) { return s.t.Sacado.Bairro; }},
    {129, 5, N, "CEP do pagador", [](const S &s) { return digits(s.t.Sacado.CEP).left(5); }},
    {134, 3, A, "Sufixo do CEP do pagador",
     [](const S &s) { return digits(s.t.Sacado.CEP).mid(5); }},
    {137, 15, AT, "Cidade do pagador", [](const S &s) { return s.t.Sacado.Cidade; }},
    {152, 2, A, "UF do pagador", [](const S &s) { return s.t.Sacado.UF; }},
    {154, 1, Lit, "0"},
    {155, 15, N},
    {170, 40, A},
    {210, 3, Lit, "000"},
    {213, 20, A},
    {233, 8, A},
};

const Field<S> kSegmentoR[] = {
    {1, 3, N, "Banco", [](const S &s) { return QString::number(s.banco); }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return s.numero(2); }},
    {14, 1, Lit, "R"},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
    {18, 1, Lit, "0"},
    {19, 8, N},
    {27, 15, N},
    {42, 1, Lit, "0"},
    {43, 8, N},
    {51, 15, N},
    {66, 1, A, "Código da multa", [](const S &s) { return s.codigoMulta; }},
    {67, 8, N, "Data da multa", [](const S &s) { return s.dataMulta; }},
    {75, 15, N, "Valor da multa", [](const S &s) { return s.valorMulta; }},
    {90, 10, A},
    {100, 40, A},
    {140, 40, A},
    {180, 20, A},
    {200, 8, N},
    {208, 3, N},
    {211, 5, N},
    {216, 1, A},
    {217, 12, N},
    {229, 1, A},
    {230, 1, A},
    {231, 1, Lit, "3"},
    {232, 9, A},
};

struct Trailer240
{
    int banco;
    int titulos;
};
using T = Trailer240;

const Field<T> kLoteTrailer[] = {
    {1, 3, N, "Banco", [](const T &t) { return QString::number(t.banco); }},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "5"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const T &t) { return QString::number(3 * t.titulos + 2); }},
    {24, 6, N},
    {30, 17, N},
    {47, 6, N},
    {53, 17, N},
    {70, 6, N},
    {76, 17, N},
    {93, 6, N},
    {99, 17, N},
    {116, 8, A},
    {124, 117, A},
};

const Field<T> kArquivoTrailer[] = {
    {1, 3, N, "Banco", [](const T &t) { return QString::number(t.banco); }},
    {4, 4, Lit, "9999"},
    {8, 1, Lit, "9"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo",
     [](const T &t) { return QString::number(3 * t.titulos + 4); }},
    {30, 6, N},
    {36, 205, A},
};

QString movimento240(TTucaTipoOcorrencia tipo)
{
    using enum TTucaTipoOcorrencia;
    switch (tipo) {
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaConcederDesconto: return QStringLiteral("07");
    case toRemessaCancelarDesconto: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtestoBaixa: return QStringLiteral("10");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("11");
    case toRemessaDispensarJuros: return QStringLiteral("13");
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("31");
    default: return QStringLiteral("01");
    }
}

QString especie240(const QString &especieDoc)
{
    static const char *const kEspecies[] = {"CH",  "DM",  "DMI", "DS", "DSI", "DR",  "LC",
                                            "NCC", "NCE", "NCI", "NCR", "NP", "NPR", "TM",
                                            "TS",  "NS",  "RC",  "FAT", "ND", "AP",  "ME",
                                            "PC",  "NF",  "DD",  "CPR"};
    const QString e = especieDoc.toUpper();
    for (size_t i = 0; i < std::size(kEspecies); ++i) {
        if (e == QLatin1String(kEspecies[i]))
            return QString::number(i + 1).rightJustified(2, '0');
    }
    return QStringLiteral("99");
}

} // namespace

QString TTucaBancoBradesco::GerarRegistroHeader240(int numeroRemessa)
{
    const H h{cedente(), Numero, TucaBoleto()->now(), numeroRemessa};
    return buildRecord<H>(kArquivoHeader, h, 240, QStringLiteral("header do arquivo")) + kCrLf
           + buildRecord<H>(kLoteHeader, h, 240, QStringLiteral("header do lote"));
}

QString TTucaBancoBradesco::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const int index = TucaBoleto()->ListadeBoletos().IndexOf(&titulo);
    S s{titulo, cedente(), Numero, 3 * std::max(index, 0) + 1};
    const QString where = recordOf(titulo);

    s.movimento = movimento240(titulo.OcorrenciaOriginal.Tipo);
    s.digitoNossoNumero = CalcularDigitoVerificador(titulo);
    s.tipoCarteira = QString::number(int(titulo.CaracTitulo) + 1);
    switch (cedente().ResponEmissao) {
    case TTucaResponEmissao::tbCliEmite: s.emissao = QStringLiteral("2"); break;
    case TTucaResponEmissao::tbBancoEmite: s.emissao = QStringLiteral("1"); break;
    case TTucaResponEmissao::tbBancoReemite: s.emissao = QStringLiteral("4"); break;
    case TTucaResponEmissao::tbBancoNaoReemite: s.emissao = QStringLiteral("5"); break;
    }
    s.especie = especie240(titulo.EspecieDoc);
    if (!titulo.CodigoMora().isEmpty())
        s.codigoMora = titulo.CodigoMora();
    else
        s.codigoMora =
            titulo.ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("3");
    if (titulo.ValorDesconto > Currency()) {
        s.codigoDesconto = titulo.TipoDesconto == TTucaTipoDesconto::tdPercentualAteDataInformada
                               ? QStringLiteral("2")
                               : QStringLiteral("1");
    } else {
        s.codigoDesconto = QStringLiteral("0");
    }
    if (titulo.DataProtesto().isValid() && titulo.DiasDeProtesto() > 0) {
        s.codigoProtesto = titulo.TipoDiasProtesto() == TTucaTipoDiasIntrucao::diCorridos
                               ? QStringLiteral("1")
                               : QStringLiteral("2");
        s.diasProtesto = QString::number(titulo.DiasDeProtesto());
    } else {
        s.codigoProtesto = QStringLiteral("3");
        s.diasProtesto = QStringLiteral("00");
    }
    if (titulo.DataBaixa.isValid() && titulo.DataBaixa > titulo.Vencimento()) {
        s.codigoBaixa = QStringLiteral("1");
        s.diasBaixa = QString::number(daysBetween(titulo.Vencimento(), titulo.DataBaixa));
    } else {
        s.codigoBaixa = QStringLiteral("2");
        s.diasBaixa = QStringLiteral("000");
    }
    if (titulo.PercentualMulta > 0) {
        s.codigoMulta = QStringLiteral("2");
        const QDate data = titulo.DataMulta.isValid() ? titulo.DataMulta
                                                       : titulo.Vencimento().addDays(1);
        s.dataMulta = date(data, "ddmmyyyy");
        s.valorMulta = QString::number(roundHalfEven(titulo.PercentualMulta * 100.0));
    } else {
        s.codigoMulta = QStringLiteral("0");
    }

    return buildRecord<S>(kSegmentoP, s, 240, where) + kCrLf
           + buildRecord<S>(kSegmentoQ, s, 240, where) + kCrLf
           + buildRecord<S>(kSegmentoR, s, 240, where);
}

QString TTucaBancoBradesco::GerarRegistroTrailler240(const QStringList &aRemessa)
{
    // One entry for the headers, then one per title.
    const T t{Numero, int(aRemessa.size()) - 1};
    return buildRecord<T>(kLoteTrailer, t, 240, QStringLiteral("trailer do lote")) + kCrLf
           + buildRecord<T>(kArquivoTrailer, t, 240, QStringLiteral("trailer do arquivo"));
}

void TTucaBancoBradesco::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const ReturnLine header = lineAt(aRetorno, 1);
    if (header.integerOr(1, 3, -1) != 237) {
        throw Error(boleto->NomeArqRetorno + QStringLiteral("não")
                    + QStringLiteral("é um arquivo de retorno do ") + Nome);
    }
    boleto->DataArquivo = header.date(144, "ddmmyyyy");
    boleto->NumeroArquivo = header.integerOr(158, 6, 0);
    const QString nome = header.at(73, 30).trimmed();
    const QString documento = digits(header.at(19, 14));
    const QString convenio = header.at(33, 20).trimmed();
    const bool pessoaFisica = header.at(18, 1) == QLatin1String("1");

    ValidarDadosRetorno(QString(), QString(), documento);
    if (boleto->LeCedenteRetorno) {
        TTucaCedente &c = cedente();
        c.TipoInscricao = pessoaFisica ? TTucaPessoa::pFisica : TTucaPessoa::pJuridica;
        c.Nome = nome;
        c.setCNPJCPF(documento);
        c.Convenio = convenio;
    }

    static const TextField kTextsT[] = {
        {106, 25, &TTucaTitulo::SeuNumero},
        {59, 15, &TTucaTitulo::NumeroDocumento},
    };
    static const AmountField kAmountsT[] = {
        {199, 15, &TTucaTitulo::ValorDespesaCobranca, "Despesas de cobrança"},
    };

    TTucaTitulo *titulo = nullptr;
    for (int n = 2; n < aRetorno.size(); ++n) {
        const ReturnLine line = lineAt(aRetorno, n);
        if (line.text().isEmpty() || line.charAt(8) != '3')
            continue;
        if (line.charAt(14) == 'T') {
            TTucaTitulo &t = novoTitulo();
            titulo = &t;
            readFields(t, line, kTextsT, kAmountsT, {});
            t.setCarteira(line.at(58, 1));
            t.setVencimento(line.date(74, "ddmmyyyy"));
            t.setValorDocumento(line.cents(82, 15, "Valor do título"));
            t.setNossoNumero(line.at(46, 11));
            applyReturnOccurrence(t, line, 16);
            for (int i = 0; i < 5; ++i) {
                const QString motive = line.at(214 + 2 * i, 2);
                if (motive.trimmed().isEmpty())
                    continue;
                t.MotivoRejeicaoComando << motive;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(
                    t.OcorrenciaOriginal.Tipo, toIntOr(motive, 0));
            }
        } else if (titulo) {
            readSegmentU(*titulo, line, kSegmentoUValorPagoRecebido);
        }
    }
}
