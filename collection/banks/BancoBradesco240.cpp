// Bradesco CNAB 240: one batch with segments P, Q and R per title, and the return with
// segments T and U.
#include "collection/banks/BancoBradesco.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/Cnab240.h"
#include "collection/Cnab240Return.h"

using namespace Cnab;

namespace {

using Cnab240::Row;
using R = Cnab240::Record;

// The account's check digit: the first of two characters, or the only one. The headers and
// segment P write this one character; the second of two is the agency/account digit, which
// only the batch header has a place for.
QStringView digitoConta(const TTucaCedente &c)
{
    // The result points into ContaDigito and is good only while the payee exists unchanged. "12"
    // gives "1", "7" gives "7" and an empty text stays empty.
    const QStringView d = c.ContaDigito;
    return d.size() >= 2 ? d.mid(d.size() - 2, 1) : d;
}

// The agency/account check digit, when ContaDigito carries one as its second character.
QString digitoAgenciaConta(const TTucaCedente &c)
{
    return c.ContaDigito.size() >= 2 ? c.ContaDigito.right(1) : QString();
}

// Only Bradesco's own rows; remessa240() lists them after the shared header rows. The last getter
// of a row returns a view, so its text must live on in the payee, the title or the record. A text
// made on the spot, such as the result of digits(), has to use the first getter, which returns a
// QString.
const Row kArquivoHeader[] = {
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return Cnab240::fisicaOuJuridica(r.c.TipoInscricao); }},
    {33, 20, N, "Convênio", [](const R &r) { return r.c.Convenio; }},
    {59, 12, N, "Conta", [](const R &r) { return r.c.Conta(); }},
    {71, 1, A, "Dígito da conta", {}, {}, [](const R &r) { return digitoConta(r.c); }},
    {103, 30, Lit, "BRADESCO"},
    {164, 3, Lit, "084"},
    {167, 5, Lit, "06250"},
    {192, 20, Lit, "REMESSA-PRODUCAO"},
};

// From the agreement on, the fields sit one column further right than in the file header (34 for
// 33, 60 for 59, 72 for 71), so rows cannot be copied between the two tables unchanged.
const Row kLoteHeader[] = {
    {14, 3, Lit, "042"},
    {18, 1, A, "Tipo de inscrição",
     [](const R &r) { return Cnab240::fisicaOuJuridica(r.c.TipoInscricao); }},
    {34, 20, N, "Convênio", [](const R &r) { return r.c.Convenio; }},
    {54, 5, N, "Agência", [](const R &r) { return r.c.Agencia(); }},
    {59, 1, N, "Dígito da agência", [](const R &r) { return digits(r.c.AgenciaDigito); }},
    {60, 12, N, "Conta", [](const R &r) { return r.c.Conta(); }},
    {72, 1, N, "Dígito da conta", {}, {}, [](const R &r) { return digitoConta(r.c); }},
    {73, 1, A, "Dígito agência/conta", [](const R &r) { return digitoAgenciaConta(r.c); }},
};

// Columns 38 to 57 form one block of twenty: carteira 3, filler 5, nosso número 11 and its digit
// 1. The return reader takes the number from the same column 46, so the two must change together.
const Row kSegmentoP[] = {
    {23, 1, A, "Dígito da agência", {}, {},
     [](const R &r) {
         // An empty agency digit is written as 0. The literal has static storage, so a view of it
         // stays valid.
         return r.c.AgenciaDigito.isEmpty() ? QStringView(u"0") : QStringView(r.c.AgenciaDigito);
     }},
    {24, 12, N, "Conta", {}, {}, [](const R &r) -> QStringView { return r.c.Conta(); }},
    {36, 1, N, "Dígito da conta", {}, {}, [](const R &r) { return digitoConta(r.c); }},
    {38, 3, N, "Carteira", {}, {}, [](const R &r) -> QStringView { return r.t().Carteira(); }},
    {41, 5, N},
    {46, 11, N, "Nosso número", {}, {},
     [](const R &r) -> QStringView { return r.t().NossoNumero(); }},
    {57, 1, A, "Dígito do nosso número", {}, {},
     [](const R &r) -> QStringView { return r.digitoNossoNumero; }},
    {61, 2, A, "Emissão e distribuição do boleto", {}, {},
     [](const R &r) -> QStringView { return r.emissao; }},
    {106, 1, Lit, "0"},
    {196, 25, A, "Identificação do título na empresa", {}, {},
     [](const R &r) -> QStringView {
         // SeuNumero identifies the title for the payee; when it is empty the document number
         // stands in for it.
         return r.t().SeuNumero().isEmpty() ? r.t().NumeroDocumento() : r.t().SeuNumero();
     }},
};

// Record::cep holds digits only, so 01310-100 is split into 01310 and 100. With five digits or
// fewer the suffix is empty.
const Row kSegmentoQ[] = {
    {18, 1, A, "Tipo de inscrição do pagador",
     [](const R &r) { return Cnab240::juridicaOuFisica(r.p().Pessoa); }},
    // The CEP's digits, found once for the title (Record::cep).
    {129, 5, N, "CEP do pagador", {}, {}, [](const R &r) { return QStringView(r.cep).left(5); }},
    {134, 3, A, "Sufixo do CEP do pagador", {}, {},
     [](const R &r) { return QStringView(r.cep).mid(5); }},
};

// Code and date of the fine are prepared by prepareTitle240, which sets the date only for a title
// that has a fine.
const Row kSegmentoR[] = {
    {66, 1, A, "Código da multa", {}, {}, [](const R &r) -> QStringView { return r.codigoMulta; }},
    {67, 8, N, "Data da multa", {}, {}, [](const R &r) -> QStringView { return r.dataMulta; }},
    {231, 1, Lit, "3"},
};

const Row kLoteTrailer[] = {
    {24, 23, N},
};

using enum TTucaTipoOcorrencia;
// Movement codes that Bradesco adds; the common ones come from Cnab240::kMovimentos, given beside
// them in remessa240().
const Occurrences::Code kMovimentos[] = {
    {13, toRemessaDispensarJuros, nullptr},
    {31, toRemessaAlterarNomeEnderecoSacado, nullptr},
};

} // namespace

// Built on the first call and shared by every instance. The constructor stores its address, so it
// must stay a static and not become a local or a returned copy.
const Cnab240::Remittance &TTucaBancoBradesco::remessa240()
{
    static const Cnab240::Remittance r{
        .arquivoHeader = {Cnab240::kArquivoHeader, kArquivoHeader},
        .loteHeader = {Cnab240::kLoteHeader, kLoteHeader},
        .segmentos = {{{Cnab240::kSegmentoP, kSegmentoP}},
                      {{Cnab240::kSegmentoQ, Cnab240::kSemSacadorAvalista, kSegmentoQ}},
                      {{Cnab240::kSegmentoR, kSegmentoR}}},
        .loteTrailer = {Cnab240::kLoteTrailer, kLoteTrailer},
        .arquivoTrailer = {Cnab240::kArquivoTrailer},
        .movimentos = kMovimentos,
        .movimentosComuns = Cnab240::kMovimentos,
        .numbering = Cnab240::Numbering::ByList,
    };
    return r;
}

// Fills the record's texts from the title before segments P, Q and R are written. The view getters
// of the tables read these members, so they must stay unchanged until the segments are done.
void TTucaBancoBradesco::prepareTitle240(Cnab240::Record &r)
{
    const TTucaTitulo &titulo = r.t();
    r.digitoNossoNumero = CalcularDigitoVerificador(titulo);
    r.cep = digits(titulo.Sacado().CEP);
    // The code is the position in the enum plus one: the first value gives "1". Reordering the
    // enum would change what is sent.
    r.carteira = digitText(int(titulo.CaracTitulo) + 1);
    // Two characters for columns 61 and 62, the first for who issues the slip and the second for
    // who distributes it; each case here uses the same digit for both.
    switch (cedente().ResponEmissao) {
    case TTucaResponEmissao::tbCliEmite: r.emissao = QStringLiteral("22"); break;
    case TTucaResponEmissao::tbBancoEmite: r.emissao = QStringLiteral("11"); break;
    case TTucaResponEmissao::tbBancoReemite: r.emissao = QStringLiteral("44"); break;
    case TTucaResponEmissao::tbBancoNaoReemite: r.emissao = QStringLiteral("55"); break;
    }
    r.especie = Cnab240::especieFebraban(titulo.EspecieDoc);
    // A code set on the title wins. Otherwise interest above zero is declared as 1 and none as 3.
    if (!titulo.CodigoMora().isEmpty())
        r.codigoJuros = titulo.CodigoMora();
    else
        r.codigoJuros =
            titulo.ValorMoraJuros > Currency() ? QStringLiteral("1") : QStringLiteral("3");
    // 0 is no discount, 2 a percentage up to the given date, and 1 covers the remaining kinds of
    // discount.
    if (titulo.ValorDesconto > Currency()) {
        r.codigoDesconto = titulo.TipoDesconto == TTucaTipoDesconto::tdPercentualAteDataInformada
                               ? QStringLiteral("2")
                               : QStringLiteral("1");
    } else {
        r.codigoDesconto = QStringLiteral("0");
    }
    // A date alone is not enough: the days must be above zero as well, or the title goes as 3, no
    // protest, with 00 days. Calendar days give 1 and the other kind 2.
    if (titulo.DataProtesto().isValid() && titulo.DiasDeProtesto() > 0) {
        r.codigoProtesto = titulo.TipoDiasProtesto() == TTucaTipoDiasIntrucao::diCorridos
                               ? QStringLiteral("1")
                               : QStringLiteral("2");
        r.diasProtesto = QString::number(titulo.DiasDeProtesto());
    } else {
        r.codigoProtesto = QStringLiteral("3");
        r.diasProtesto = QStringLiteral("00");
    }
    // Only a date after the due date asks for the write-off, and the days count from the due date:
    // due on 1 June with write-off on 1 July gives 30. Otherwise the code is 2 with 000 days.
    if (titulo.DataBaixa.isValid() && titulo.DataBaixa > titulo.Vencimento()) {
        r.codigoBaixa = QStringLiteral("1");
        r.diasBaixa = QString::number(daysBetween(titulo.Vencimento(), titulo.DataBaixa));
    } else {
        r.codigoBaixa = QStringLiteral("2");
        r.diasBaixa = QStringLiteral("000");
    }
    if (titulo.PercentualMulta() > 0) {
        r.codigoMulta = QStringLiteral("2");
        // Without a valid date the fine starts the day after the due date: due on 31 May, it is
        // written as 0106 and the year.
        const QDate data = titulo.DataMulta().isValid() ? titulo.DataMulta()
                                                       : titulo.Vencimento().addDays(1);
        r.dataMulta = date(data, "ddmmyyyy");
    } else {
        r.codigoMulta = QStringLiteral("0");
    }
}

void TTucaBancoBradesco::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    TTucaBoleto *boleto = TucaBoleto();
    const Return240 file(*boleto, aRetorno, Numero, Nome);
    const ReturnLine &header = file.header();
    // Agency and account are passed empty, so this call gets only the document; the account is
    // checked by the next call, from the header. Both come before the payee is changed.
    ValidarDadosRetorno(QString(), QString(), file.documentoCedente());
    checkAccount(payeeOfHeader240(header));
    // The kind of person is the file's whether or not the payee is taken from it.
    TTucaCedente &c = cedente();
    // Only "1" means a person; another value, even a blank, is taken as a company.
    c.TipoInscricao = header.view(18, 1) == QLatin1String("1") ? TTucaPessoa::pFisica
                                                             : TTucaPessoa::pJuridica;
    if (boleto->LeCedenteRetorno) {
        c.Nome = file.nomeCedente();
        // An Error raised for the document is not caught here and ends the reading, whereas
        // LerRetorno400 goes on without the document.
        c.setCNPJCPF(file.documentoCedente());
        // The same twenty columns where kArquivoHeader writes the agreement.
        c.Convenio = header.at(33, 20).trimmed();
    }

    SegmentT segmentoT;
    // Leaves out the carteira and filler before column 46 and the check digit at 57.
    segmentoT.nossoNumero = {46, 11};
    segmentoT.motivos.code = MotiveColumns::Code::NumberOrZero;
    // Every segment after a T is read as its U.
    forEachTitleSegment(
        aRetorno,
        [&](const ReturnLine &line) -> TTucaTitulo & { return readSegmentT240(line, segmentoT); },
        [](TTucaTitulo &t, const ReturnLine &line) {
            // Segment U completes the title that the T before it returned, so the two lines have
            // to stay in this order.
            readSegmentU(t, line, kSegmentoUValorPagoRecebido);
        });
}
