// Banco do Brasil CNAB 240: one batch with segments P, Q, R (and S for the messages or the
// payer's e-mail) per title, and the return with segments T and U.
#include "collection/banks/BancoBrasil.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240Return.h"
#include "platform/Exceptions.h"

using namespace Cnab;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A one-character field that the bank wants filled: the first character, or "0".
QString firstOr0(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("0") : text.left(1);
}

struct Header240
{
    const TTucaCedente &c;
    QDateTime agora;
    int numeroRemessa;
    QString carteira; // of the first title: the batch is one carteira's

    QString tipoInscricao() const
    {
        return c.TipoInscricao == TTucaPessoa::pJuridica ? QStringLiteral("2")
                                                         : QStringLiteral("1");
    }
};
using H = Header240;

const Field<H> kArquivoHeader[] = {
    {1, 3, Lit, "001"},
    {4, 4, Lit, "0000"},
    {8, 1, Lit, "0"},
    {9, 9, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return h.tipoInscricao(); }},
    {19, 14, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {33, 9, N, "Convênio", [](const H &h) { return h.c.Convenio.trimmed(); }},
    {42, 4, Lit, "0014"},
    {46, 2, N, "Carteira", [](const H &h) { return h.carteira; }},
    {48, 3, N, "Variação da carteira", [](const H &h) { return h.c.Modalidade.trimmed(); }},
    {51, 2, A},
    {53, 5, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {58, 1, A, "Dígito da agência", [](const H &h) { return firstOr0(h.c.AgenciaDigito); }},
    {59, 12, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {71, 1, A, "Dígito da conta", [](const H &h) { return firstOr0(h.c.ContaDigito); }},
    {72, 1, A},
    {73, 30, AT, "Nome do beneficiário",
     [](const H &h) { return upperAscii(removeAccents(h.c.Nome)); }},
    {103, 30, Lit, "BANCO DO BRASIL"},
    {133, 10, A},
    {143, 1, Lit, "1"},
    {144, 8, A, "Data de geração", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {152, 6, A, "Hora de geração", [](const H &h) { return time(h.agora); }},
    {158, 6, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {164, 3, Lit, "030"},
    {167, 5, Lit, "00000"},
    {172, 20, A},
    {192, 20, N},
    {212, 11, A},
    {223, 3, Lit, "CSP"},
    {226, 3, Lit, "000"},
    {229, 12, A},
};

const Field<H> kLoteHeader[] = {
    {1, 3, Lit, "001"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "1"},
    {9, 1, Lit, "R"},
    {10, 2, Lit, "01"},
    {12, 2, Lit, "00"},
    {14, 3, Lit, "020"},
    {17, 1, A},
    {18, 1, A, "Tipo de inscrição", [](const H &h) { return h.tipoInscricao(); }},
    {19, 15, N, "CNPJ/CPF do beneficiário", [](const H &h) { return digits(h.c.CNPJCPF()); }},
    {34, 9, N, "Convênio", [](const H &h) { return h.c.Convenio.trimmed(); }},
    {43, 4, Lit, "0014"},
    {47, 2, N, "Carteira", [](const H &h) { return h.carteira; }},
    {49, 3, N, "Variação da carteira", [](const H &h) { return h.c.Modalidade.trimmed(); }},
    {52, 2, A},
    {54, 5, N, "Agência", [](const H &h) { return digits(h.c.Agencia()); }},
    {59, 1, A, "Dígito da agência", [](const H &h) { return firstOr0(h.c.AgenciaDigito); }},
    {60, 12, N, "Conta", [](const H &h) { return digits(h.c.Conta()); }},
    {72, 1, A, "Dígito da conta", [](const H &h) { return firstOr0(h.c.ContaDigito); }},
    {73, 1, A},
    {74, 30, AT, "Nome do beneficiário", [](const H &h) { return h.c.Nome; }},
    {104, 80, A},
    {184, 8, N, "Número da remessa", [](const H &h) { return QString::number(h.numeroRemessa); }},
    {192, 8, A, "Data de gravação", [](const H &h) { return date(h.agora.date(), "ddmmyyyy"); }},
    {200, 8, N},
    {208, 33, A},
};

// Values of a title prepared once for its segments.
struct Segmentos
{
    const TTucaTitulo &t;
    const TTucaCedente &c;
    int registro = 0; // number of the segment being written
    char segmento = 'P';
    QString movimento{};
    QString nossoNumero{};
    QString carteira{};
    QString emissao{};
    QString especie{};
    QString codigoMora{};
    QString dataMora{};
    QString codigoDesconto{};
    QString dataDesconto{};
    QString codigoProtesto{};
    QString diasProtesto{};

    const TTucaSacado &p() const { return t.Sacado; }
    const TTucaSacadoAvalista &a() const { return t.Sacado.SacadoAvalista; }
    QString mensagem(int i) const { return i < t.Mensagem.size() ? t.Mensagem.at(i) : QString(); }
};
using S = Segmentos;

// Positions 1 to 17, the same in every segment.
const Field<S> kSegmento[] = {
    {1, 3, Lit, "001"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "3"},
    {9, 5, N, "Registro", [](const S &s) { return QString::number(s.registro); }},
    {14, 1, A, "Segmento", [](const S &s) { return QString(QChar(s.segmento)); }},
    {15, 1, A},
    {16, 2, A, "Movimento", [](const S &s) { return s.movimento; }},
};

const Field<S> kSegmentoP[] = {
    {18, 5, N, "Agência", [](const S &s) { return s.c.Agencia(); }},
    {23, 1, A, "Dígito da agência", [](const S &s) { return firstOr0(s.c.AgenciaDigito); }},
    {24, 12, N, "Conta", [](const S &s) { return s.c.Conta(); }},
    {36, 1, A, "Dígito da conta", [](const S &s) { return firstOr0(s.c.ContaDigito); }},
    {37, 1, A},
    {38, 20, A, "Nosso número", [](const S &s) { return s.nossoNumero; }},
    {58, 1, A, "Carteira", [](const S &s) { return s.carteira; }},
    {59, 1, Lit, "1"},
    {60, 1, A, "Tipo de documento",
     [](const S &s) { return QString::number(s.c.TipoDocumento); }},
    {61, 2, A, "Emissão do boleto", [](const S &s) { return s.emissao; }},
    {63, 15, A, "Número do documento", [](const S &s) { return s.t.NumeroDocumento; }},
    {78, 8, A, "Vencimento", [](const S &s) { return date(s.t.Vencimento(), "ddmmyyyy"); }},
    {86, 15, N, "Valor do título", [](const S &s) { return cents(s.t.ValorDocumento()); }},
    {101, 5, N},
    {106, 1, A},
    {107, 2, A, "Espécie do título", [](const S &s) { return s.especie; }},
    {109, 1, A, "Aceite",
     [](const S &s) {
         return s.t.Aceite == TTucaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
     }},
    {110, 8, A, "Data de emissão", [](const S &s) { return date(s.t.DataDocumento, "ddmmyyyy"); }},
    {118, 1, AR, "Código de juros", [](const S &s) { return s.codigoMora; }},
    {119, 8, A, "Data de juros", [](const S &s) { return s.dataMora; }},
    {127, 15, N, "Juros de mora",
     [](const S &s) {
         return s.t.ValorMoraJuros > Currency() ? cents(s.t.ValorMoraJuros) : QString();
     }},
    {142, 1, A, "Código do desconto", [](const S &s) { return s.codigoDesconto; }},
    {143, 8, A, "Data do desconto", [](const S &s) { return s.dataDesconto; }},
    {151, 15, N, "Valor do desconto",
     [](const S &s) {
         return s.t.ValorDesconto > Currency() ? cents(s.t.ValorDesconto) : QString();
     }},
    {166, 15, N, "Valor do IOF", [](const S &s) { return cents(s.t.ValorIOF); }},
    {181, 15, N, "Valor do abatimento", [](const S &s) { return cents(s.t.ValorAbatimento); }},
    {196, 25, A, "Seu número", [](const S &s) { return s.t.SeuNumero; }},
    {221, 1, A, "Código de protesto", [](const S &s) { return s.codigoProtesto; }},
    {222, 2, N, "Dias para protesto", [](const S &s) { return s.diasProtesto; }},
    {224, 1, Lit, "0"},
    {225, 3, Lit, "000"},
    {228, 2, Lit, "09"},
    {230, 10, N},
    {240, 1, A},
};

const Field<S> kSegmentoQ[] = {
    {18, 1, A, "Tipo de inscrição do pagador",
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
    {154, 1, A, "Tipo de inscrição do sacador/avalista",
     [](const S &s) {
         if (s.a().Pessoa == TTucaPessoa::pJuridica)
             return QStringLiteral("2");
         return s.a().CNPJCPF.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
     }},
    {155, 15, N, "CNPJ/CPF do sacador/avalista", [](const S &s) { return digits(s.a().CNPJCPF); }},
    {170, 40, AT, "Sacador/avalista", [](const S &s) { return s.a().NomeAvalista; }},
    {210, 3, Lit, "000"},
    {213, 28, A},
};

const Field<S> kSegmentoR[] = {
    {18, 48, N},
    {66, 1, A, "Código da multa",
     [](const S &s) {
         if (s.t.PercentualMulta <= 0)
             return QStringLiteral("0");
         return s.t.MultaValorFixo ? QStringLiteral("1") : QStringLiteral("2");
     }},
    {67, 8, A, "Data da multa",
     [](const S &s) {
         return s.t.PercentualMulta > 0 ? date(s.t.DataMulta, "ddmmyyyy")
                                        : QStringLiteral("00000000");
     }},
    {75, 15, N, "Valor da multa",
     [](const S &s) {
         return s.t.PercentualMulta > 0
                    ? QString::number(roundHalfEven(s.t.PercentualMulta * 100.0))
                    : QString();
     }},
    {90, 10, A},
    {100, 40, AT, "Mensagem", [](const S &s) { return s.mensagem(0); }},
    {140, 60, A},
    {200, 41, N},
};

// Lines 2 to 6 of the messages...
const Field<S> kSegmentoS[] = {
    {18, 1, Lit, "3"},
    {19, 40, AT, "Mensagem 2", [](const S &s) { return s.mensagem(1); }},
    {59, 40, AT, "Mensagem 3", [](const S &s) { return s.mensagem(2); }},
    {99, 40, AT, "Mensagem 4", [](const S &s) { return s.mensagem(3); }},
    {139, 40, AT, "Mensagem 5", [](const S &s) { return s.mensagem(4); }},
    {179, 40, AT, "Mensagem 6", [](const S &s) { return s.mensagem(5); }},
    {219, 22, A},
};

// ...or the payer's e-mail, when the bank sends the slip by e-mail.
const Field<S> kSegmentoSEmail[] = {
    {18, 1, Lit, "8"},
    {19, 2, Lit, "00"},
    {21, 140, A, "E-mail do pagador", [](const S &s) { return s.p().Email; }},
    {161, 2, Lit, "00"},
    {163, 78, A},
};

struct Trailer240
{
    int segmentos;
};
using T = Trailer240;

const Field<T> kLoteTrailer[] = {
    {1, 3, Lit, "001"},
    {4, 4, Lit, "0001"},
    {8, 1, Lit, "5"},
    {9, 9, A},
    {18, 6, N, "Registros do lote", [](const T &t) { return QString::number(t.segmentos + 2); }},
    {24, 92, N},
    {116, 125, A},
};

const Field<T> kArquivoTrailer[] = {
    {1, 3, Lit, "001"},
    {4, 4, Lit, "9999"},
    {8, 1, Lit, "9"},
    {9, 9, A},
    {18, 6, Lit, "000001"},
    {24, 6, N, "Registros do arquivo",
     [](const T &t) { return QString::number(t.segmentos + 4); }},
    {30, 211, A},
};

QString especie240(const QString &especieDoc)
{
    static const char *const kEspecies[] = {"CH",  "DM",  "DMI", "DS",  "DSI", "DR",
                                            "LC",  "NCC", "NCE", "NCI", "NCR", "NP",
                                            "NPR", "TM",  "TS",  "NS",  "RC",  "FAT",
                                            "ND",  "AP",  "ME",  "PC"};
    for (size_t i = 0; i < std::size(kEspecies); ++i) {
        if (especieDoc == QLatin1String(kEspecies[i]))
            return QString::number(i + 1).rightJustified(2, '0');
    }
    return especieDoc;
}

QString emissao240(TTucaResponEmissao r)
{
    switch (r) {
    case TTucaResponEmissao::tbCliEmite: return QStringLiteral("22");
    case TTucaResponEmissao::tbBancoEmite: return QStringLiteral("11");
    case TTucaResponEmissao::tbBancoReemite: return QStringLiteral("41");
    case TTucaResponEmissao::tbBancoNaoReemite: return QStringLiteral("52");
    }
    return QStringLiteral("22");
}

// The collection type of the segment: simple, bound, pledged, discounted or vendor, as the
// carteira admits; "7" (direct collection) otherwise.
QString carteira240(int carteira, TTucaCaracTitulo carac)
{
    const QString c = QString::number(int(carac) + 1);
    switch (carac) {
    case TTucaCaracTitulo::tcSimples:
        if (carteira == 11 || carteira == 12)
            return c;
        break;
    case TTucaCaracTitulo::tcVinculada:
    case TTucaCaracTitulo::tcCaucionada:
    case TTucaCaracTitulo::tcDescontada:
        if (carteira == 11 || carteira == 17)
            return c;
        break;
    case TTucaCaracTitulo::tcVendor: break;
    }
    if (carteira == 31 || carteira == 51)
        return c;
    return QStringLiteral("7");
}

} // namespace

QString TTucaBancoBrasil::GerarRegistroHeader240(int numeroRemessa)
{
    // A new file: no segment of an earlier remittance counts in this one.
    m_segmentos = 0;
    const TListadeBoletos &lista = TucaBoleto()->ListadeBoletos();
    const H h{cedente(), TucaBoleto()->now(), numeroRemessa,
              lista.Count() > 0 ? lista[0]->Carteira() : QString()};
    return buildRecord<H>(kArquivoHeader, h, 240, QStringLiteral("header do arquivo")) + kCrLf
           + buildRecord<H>(kLoteHeader, h, 240, QStringLiteral("header do lote"));
}

QString TTucaBancoBrasil::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    const TTucaCedente &c = cedente();
    const QString where = recordOf(titulo);
    S s{titulo, c};

    // In these carteiras, when the bank issues the slip and numbers the title itself, the
    // nosso número goes as zeros.
    const int carteira = toIntOr(titulo.Carteira(), 0);
    const bool carteiraDoBanco = carteira == 11 || carteira == 12 || carteira == 15
                                 || carteira == 17 || carteira == 31 || carteira == 51;
    const QString &numero = titulo.NossoNumero();
    const bool semNumero = !isNumber(numero) || numero.count('0') == numero.size();
    if (carteiraDoBanco && c.ResponEmissao != TTucaResponEmissao::tbCliEmite && semNumero) {
        s.nossoNumero = QString(20, '0');
    } else {
        s.nossoNumero = MontarNossoNumeroCompleto(titulo);
        if (convenio().size() != 7 && !nossoNumeroLivre(titulo))
            s.nossoNumero += CalcularDigitoVerificador(titulo);
    }
    s.movimento = codigoRemessa(BancoBrasilCodes::kMovimentos240, titulo.OcorrenciaOriginal.Tipo);
    s.especie = especie240(titulo.EspecieDoc);
    s.emissao = emissao240(c.ResponEmissao);
    s.carteira = carteira240(carteira, titulo.CaracTitulo);

    const bool juros = titulo.ValorMoraJuros > Currency();
    s.dataMora = juros && titulo.DataMoraJuros.isValid() ? date(titulo.DataMoraJuros, "ddmmyyyy")
                                                         : QStringLiteral("00000000");
    // Without a code of its own, a title with interest is charged by the day; one without is
    // exempt. The title itself is left as it is.
    s.codigoMora = titulo.CodigoMora().trimmed();
    if (s.codigoMora.isEmpty())
        s.codigoMora = juros ? QStringLiteral("1") : QStringLiteral("3");

    const bool desconto = titulo.ValorDesconto > Currency();
    if (!desconto)
        s.codigoDesconto = QStringLiteral("0");
    else if (!titulo.DataDesconto.isValid())
        s.codigoDesconto = QStringLiteral("3");
    else if (titulo.TipoDesconto == TTucaTipoDesconto::tdPercentualAteDataInformada)
        s.codigoDesconto = QStringLiteral("2");
    else
        s.codigoDesconto = QStringLiteral("1");
    s.dataDesconto = desconto && titulo.DataDesconto.isValid()
                         ? date(titulo.DataDesconto, "ddmmyyyy")
                         : QStringLiteral("00000000");

    if (titulo.DataProtesto().isValid() && titulo.DiasDeProtesto() > 0) {
        s.codigoProtesto = titulo.TipoDiasProtesto() == TTucaTipoDiasIntrucao::diCorridos
                               ? QStringLiteral("1")
                               : QStringLiteral("2");
        s.diasProtesto = QString::number(titulo.DiasDeProtesto());
    } else {
        s.codigoProtesto = QStringLiteral("3");
        s.diasProtesto = QStringLiteral("00");
    }

    const bool email = titulo.CarteiraEnvio == TTucaCarteiraEnvio::tceBancoEmail;

    // Built in full before the batch counter moves, so a refused title changes nothing.
    QStringList segments;
    int registro = m_segmentos;
    const auto add = [&](Part<S> layout, char segmento) {
        s.registro = ++registro;
        s.segmento = segmento;
        segments << buildRecordParts<S>({kSegmento, layout}, s, 240, where);
    };
    add(kSegmentoP, 'P');
    add(kSegmentoQ, 'Q');
    add(kSegmentoR, 'R');
    // Messages beyond the first, or the e-mail, need a segment S.
    if (email)
        add(kSegmentoSEmail, 'S');
    else if (titulo.Mensagem.size() >= 2)
        add(kSegmentoS, 'S');
    m_segmentos = registro;
    return segments.join(kCrLf);
}

QString TTucaBancoBrasil::GerarRegistroTrailler240(const QStringList &)
{
    // The counts are those of the segments written, whatever mix of titles with and without a
    // segment S the batch holds.
    const T t{m_segmentos};
    m_segmentos = 0;
    return buildRecord<T>(kLoteTrailer, t, 240, QStringLiteral("trailer do lote")) + kCrLf
           + buildRecord<T>(kArquivoTrailer, t, 240, QStringLiteral("trailer do arquivo"));
}

void TTucaBancoBrasil::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const Return240 file(*boleto, aRetorno, Numero, Nome);
    const ReturnLine &header = file.header();
    QString convenioLido = header.at(33, 9);
    while (convenioLido.size() > 1 && convenioLido.startsWith('0'))
        convenioLido.remove(0, 1);
    convenioLido = convenioLido.trimmed();

    ValidarDadosRetorno(QString(), QString(), file.documentoCedente());
    if (boleto->LeCedenteRetorno) {
        TTucaCedente &c = cedente();
        c.TipoInscricao = header.integerOr(18, 1, 0) == 1 ? TTucaPessoa::pFisica
                                                          : TTucaPessoa::pJuridica;
        c.Nome = file.nomeCedente();
        c.setCNPJCPF(file.documentoCedente());
        c.Convenio = convenioLido;
        c.setAgencia(header.at(53, 5).trimmed());
        c.AgenciaDigito = header.at(58, 1).trimmed();
        c.setConta(header.at(59, 12).trimmed());
        c.ContaDigito = header.at(71, 1).trimmed();
    }

    // The nosso número sits in positions 38-57 after the convênio, as long as the convênio
    // leaves it; the free number of six-digit convênios fills 17 positions.
    const int tamanhoConvenio = int(convenio().size());
    const auto nossoNumero = [tamanhoConvenio](const ReturnLine &line) {
        if (tamanhoConvenio == 6 && line.at(38, 20).trimmed().size() == 17)
            return line.at(38, 17);
        if (tamanhoConvenio <= 4)
            return line.at(42, 7);
        if (tamanhoConvenio <= 6)
            return line.at(44, 5);
        if (tamanhoConvenio == 7)
            return line.at(45, 10);
        return line.at(38, 20);
    };

    const NossoNumSizeDuring size(*this, 20);
    file.readTitles(
        [&](const ReturnLine &line) -> TTucaTitulo & {
            TTucaTitulo &t = novoTitulo();
            readSegmentT(t, line, nossoNumero(line));
            return t;
        },
        [](TTucaTitulo &t, const ReturnLine &line) {
            readSegmentU(t, line);
        });
}
