/*
 * Turns titles into Uniprime's slip fields and 400-position remittance records. The constructor
 * sets the sizes and code tables that go with the bank. A remittance is written header first and
 * then title by title into one list, whose length gives each record its sequence number, so the
 * header has to be in the list before the first title. The header is laid out by a table of
 * position, width, kind and value, and every record passes through upperAscii before it is
 * appended.
 */
#include "collection/banks/Uniprime.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"

using namespace Cnab;

namespace {

const LayoutRules::Especie kEspecies[] = {
    {"DM", "01"}, {"NP", "02"},  {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
    {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"Outros", "99"},
};

struct Header
{
    // Held by reference: a Header must not outlive the payee it is built from.
    const TTucaCedente &c;
    QString hoje{};
    int numeroRemessa = 0;
};

// Each field starts where the one before it ends (27 plus 20 gives 47) and the last covers 395 to
// 400, so changing a width means moving every field after it.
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
    // Every detail of a return names the agency (25-29) and account (30-37) and gives the
    // nosso número (71-81) as a number, zeros on the left, as Bradesco's.
    ContaNoDetalhe400 = {25, 37};
    NossoNumeroNumerico400 = true;
    Codigos = UniprimeCodes::tabelas();
}

QString TTucaUniprime::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    return nossoNumeroDigit(titulo.Carteira() + titulo.NossoNumero());
}

// With a four-digit agency and a seven-digit account the free field has 4 + 2 + 11 + 7 + 1 = 25
// digits, the length the Brazilian boleto barcode reserves for it.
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
    Detalhe400 d{titulo, bradescoControl(titulo)};
    d.ocorrencia = LayoutRules::remittanceCode(bradescoRemittanceInstructions(),
                                               titulo.OcorrenciaOriginal.Tipo);
    d.especie = LayoutRules::especieCode(kEspecies, titulo.EspecieDoc);
    d.percentualMulta = LayoutRules::hundredths(titulo.PercentualMulta());

    // Needs d.ocorrencia, so the occurrence is translated first.
    d.instrucoes = instrucoes400(titulo, d.ocorrencia, where);
    d.dataDesconto = LayoutRules::dataDesconto400(titulo.DataDesconto());

    // With only the header in the list, the first title gets 2. Its message record, if there is
    // one, takes 3, and the next title then counts both and gets 4.
    d.sequencia = int(aRemessa.size()) + 1;
    aRemessa << upperAscii(detailRecord(d, where));
    if (titulo.Mensagem().size() >= 2)
        aRemessa << upperAscii(messageRecord(titulo, d.controle, false, d.sequencia + 1));
}
