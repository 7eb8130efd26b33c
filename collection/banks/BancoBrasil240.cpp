// Banco do Brasil CNAB 240: one batch with segments P, Q, R (and S for the messages or the
// payer's e-mail) per title, and the return with segments T and U.
#include "collection/banks/BancoBrasil.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/Cnab240Return.h"
#include "collection/ListadeBoletos.h"

using namespace Cnab;

namespace {

using Cnab240::Row;
using R = Cnab240::Record;

// The convênio, the bank's product 0014, the carteira of the batch and its variation.
const Row kArquivoHeader[] = {
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return Cnab240::juridicaOuFisica(r.c.TipoInscricao); }},
    {33, 9, N, "Convênio", [](const R &r) { return r.c.Convenio.trimmed(); }},
    {42, 4, Lit, "0014"},
    {46, 2, N, "Carteira", [](const R &r) { return r.carteira; }},
    {48, 3, N, "Variação da carteira", [](const R &r) { return r.c.Modalidade.trimmed(); }},
    {51, 2, A},
    {73, 30, AT, "Nome do beneficiário",
     [](const R &r) { return upperAscii(removeAccents(r.c.Nome)); }},
    {103, 30, Lit, "BANCO DO BRASIL"},
    {164, 3, Lit, "030"},
    {192, 20, N},
    {212, 11, A},
    {223, 3, Lit, "CSP"},
    {226, 3, Lit, "000"},
    {229, 12, A},
};

const Row kLoteHeader[] = {
    {12, 2, Lit, "00"},
    {14, 3, Lit, "020"},
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return Cnab240::juridicaOuFisica(r.c.TipoInscricao); }},
    {34, 9, N, "Convênio", [](const R &r) { return r.c.Convenio.trimmed(); }},
    {43, 4, Lit, "0014"},
    {47, 2, N, "Carteira", [](const R &r) { return r.carteira; }},
    {49, 3, N, "Variação da carteira", [](const R &r) { return r.c.Modalidade.trimmed(); }},
    {52, 2, A},
};

const Row kSegmentoP[] = {
    {60, 1, A, "Tipo de documento", [](const R &r) { return QString::number(r.c.TipoDocumento); }},
};

const Row kSegmentoQ[] = {
    {154, 1, A, "Tipo de inscrição do sacador/avalista",
     [](const R &r) {
         if (r.a().Pessoa == TTucaPessoa::pJuridica)
             return QStringLiteral("2");
         return r.a().CNPJCPF.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
     }},
};

const Row kSegmentoR[] = {
    {100, 40, AT, "Mensagem", [](const R &r) { return r.mensagem(0); }},
    {200, 41, N},
};

// The payer's e-mail, when the bank sends the slip by e-mail.
const Row kSegmentoSEmail[] = {
    {18, 1, Lit, "8"},
    {19, 2, Lit, "00"},
    {21, 140, A, "E-mail do pagador", [](const R &r) { return r.p().Email; }},
    {161, 2, Lit, "00"},
    {163, 78, A},
};

const Row kArquivoTrailer[] = {
    {30, 211, A},
};

bool email(const R &r)
{
    return r.t().CarteiraEnvio == TTucaCarteiraEnvio::tceBancoEmail;
}

// Messages beyond the first, or the e-mail, need a segment S.
bool mensagens(const R &r)
{
    return !email(r) && r.t().Mensagem().size() >= 2;
}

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

const Cnab240::Remittance &TTucaBancoBrasil::remessa240()
{
    static const Cnab240::Remittance r{
        .arquivoHeader = {Cnab240::kArquivoHeader, kArquivoHeader240, kArquivoHeader},
        .loteHeader = {Cnab240::kLoteHeader, kLoteHeader240, kLoteHeader},
        .segmentos = {{{Cnab240::kSegmentoP, kSegmentoP240, kSegmentoP}},
                      {{Cnab240::kSegmentoQ, kSegmentoQ240, kSegmentoQ}},
                      {{Cnab240::kSegmentoR, kSegmentoR}},
                      {{Cnab240::kSegmentoS, kSegmentoSEmail}, email},
                      {{Cnab240::kSegmentoS}, mensagens}},
        .loteTrailer = {Cnab240::kLoteTrailer, kLoteTrailer240},
        .arquivoTrailer = {Cnab240::kArquivoTrailer, kArquivoTrailer},
        .movimentos = BancoBrasilCodes::kMovimentos240,
    };
    return r;
}

void TTucaBancoBrasil::prepareHeader240(Cnab240::Record &r)
{
    // The batch is one carteira's: the first title's.
    const TListadeBoletos &lista = TucaBoleto()->ListadeBoletos();
    r.carteira = lista.Count() > 0 ? lista[0]->Carteira() : QString();
}

void TTucaBancoBrasil::prepareTitle240(Cnab240::Record &r)
{
    const TTucaTitulo &titulo = r.t();

    // In these carteiras, when the bank issues the slip and numbers the title itself, the
    // nosso número goes as zeros.
    if (bancoNumera240(titulo)) {
        r.nossoNumero = QString(20, '0');
    } else {
        r.nossoNumero = MontarNossoNumeroCompleto(titulo);
        if (convenio().size() != 7 && !nossoNumeroLivre(titulo))
            r.nossoNumero += CalcularDigitoVerificador(titulo);
    }
    r.especie = especie240(titulo.EspecieDoc);
    r.carteira = carteira240(toIntOr(titulo.Carteira(), 0), titulo.CaracTitulo);

    datasJurosDesconto240(r);
    // Without a code of its own, a title with interest is charged by the day; one without is
    // exempt. The title itself is left as it is.
    r.codigoJuros = titulo.CodigoMora().trimmed();
    if (r.codigoJuros.isEmpty())
        r.codigoJuros = titulo.ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("3");

    if (titulo.ValorDesconto <= Currency())
        r.codigoDesconto = QStringLiteral("0");
    else if (!titulo.DataDesconto().isValid())
        r.codigoDesconto = QStringLiteral("3");
    else if (titulo.TipoDesconto == TTucaTipoDesconto::tdPercentualAteDataInformada)
        r.codigoDesconto = QStringLiteral("2");
    else
        r.codigoDesconto = QStringLiteral("1");

    if (titulo.DataProtesto().isValid() && titulo.DiasDeProtesto() > 0) {
        r.codigoProtesto = titulo.TipoDiasProtesto() == TTucaTipoDiasIntrucao::diCorridos
                               ? QStringLiteral("1")
                               : QStringLiteral("2");
        r.diasProtesto = QString::number(titulo.DiasDeProtesto());
    } else {
        r.codigoProtesto = QStringLiteral("3");
        r.diasProtesto = QStringLiteral("00");
    }
    // Lines 2 to 6 of the messages go in segment S.
    if (titulo.Mensagem().size() > 1)
        r.mensagens = titulo.Mensagem().mid(1);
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
    PayeeFromFile payee = payeeOfHeader240(header);
    payee.convenio = convenioLido;
    checkAccount(payee);
    if (boleto->LeCedenteRetorno)
        takePayee(payee);

    // The nosso número sits in positions 38-57 after the convênio, as long as the convênio
    // leaves it; the free number of six-digit convênios fills 17 positions.
    const int tamanhoConvenio = int(convenio().size());
    SegmentT segmentoT = segmentoT240();
    // Only a six-digit convênio's place depends on the line; any other is the same on every
    // line, read where it lies.
    if (tamanhoConvenio == 6) {
        segmentoT.nossoNumeroDe = [](const ReturnLine &line) {
            if (line.trimmedAt(38, 20).size() == 17)
                return line.at(38, 17);
            return line.at(44, 5);
        };
    } else if (tamanhoConvenio <= 4) {
        segmentoT.nossoNumero = {42, 7};
    } else if (tamanhoConvenio <= 6) {
        segmentoT.nossoNumero = {44, 5};
    } else if (tamanhoConvenio == 7) {
        segmentoT.nossoNumero = {45, 10};
    } else {
        segmentoT.nossoNumero = {38, 20};
    }

    const NossoNumSizeDuring size(*this, 20);
    file.readTitles(
        [&](const ReturnLine &line) -> TTucaTitulo & { return readSegmentT240(line, segmentoT); },
        [](TTucaTitulo &t, const ReturnLine &line) { readSegmentU(t, line); });
}
