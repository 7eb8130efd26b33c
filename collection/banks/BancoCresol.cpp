/*
 * Turns a title into the barcode, printed nosso número and CNAB 400 lines of bank 237, and hands a
 * return file over to the cooperative reader. The constructor fills the inherited settings and
 * code tables. Each remittance record is built as text, upper-cased and appended to the caller's
 * list, and a detail takes its sequence number from the size of that list, so the header has to go
 * in first.
 */
#include "collection/banks/BancoCresol.h"

#include "collection/Boleto.h"
#include "collection/Cnab.h"
#include "collection/LayoutRules.h"
#include "collection/banks/BancoBradesco.h"
#include "collection/banks/ClassicCnab400Codes.h"

using namespace Cnab;

namespace {

const LayoutRules::Especie kEspecies[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"},
    {"ND", "11"}, {"DS", "12"}, {"OU", "99"},
};

struct Header
{
    const TTucaCedente &c;
    int numeroRemessa = 0;
};

// Each row gives a start position and a width, and begins where the row before it ends: 1 + 11 =
// 12, 12 + 15 = 27, and so on to 395 + 6 = 401, which covers 400 positions. A changed width moves
// the rows after it.
const Field<Header> kHeader[] = {
    {1, 11, Lit, "01REMESSA01"},
    {12, 15, Lit, "COBRANCA"},
    {27, 20, N, "Convênio", [](const Header &h) { return h.c.Convenio; }},
    {47, 30, A},
    {77, 3, Lit, "237"},
    {80, 15, Lit, "BRADESCO"},
    {95, 16, A},
    {111, 7, N, "Número da remessa",
     [](const Header &h) { return QString::number(h.numeroRemessa); }},
    {118, 277, A},
    {395, 6, Lit, "000001"},
};

} // namespace

TTucaBancoCresol::TTucaBancoCresol(TTucaBanco *owner) : BradescoFamily400(owner)
{
    Numero = 237;
    Digito = 2;
    Nome = QStringLiteral("Bradesco");
    TamanhoMaximoNossoNum = 11;
    TamanhoAgencia = 4;
    TamanhoConta = 7;
    TamanhoCarteira = 2;
    // Every detail of a return names the agency (25-29) and account (30-37) and gives the
    // nosso número (71-81) as a number, zeros on the left, as Bradesco's.
    ContaNoDetalhe400 = {25, 37};
    NossoNumeroNumerico400 = true;
    // Bradesco's codes, with the classic CNAB 400 motive texts.
    Codigos = BradescoCodes::tabelas();
    // This has to follow the line above, which replaces the whole set of tables, motives included.
    Codigos.motivos400 = Codigos.motivos240 = ClassicCnab400::motivos();
}

QString TTucaBancoCresol::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    // The two texts are joined with nothing between them: carteira "09" and number "00000000001"
    // go in as "0900000000001".
    return nossoNumeroDigit(titulo.Carteira() + titulo.NossoNumero());
}

QString TTucaBancoCresol::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    const QString where = recordOf(titulo);
    // With four agency digits and seven account digits the free field has 4 + 2 + 11 + 7 + 1 = 25
    // positions.
    return barcode(titulo, agencyField(titulo)
                               + zeroPad(titulo.Carteira(), 2, QStringLiteral("Carteira"), where)
                               + zeroPad(titulo.NossoNumero(), 11,
                                         QStringLiteral("Nosso número"), where)
                               + accountField(titulo) + QStringLiteral("0"));
}

QString TTucaBancoCresol::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return titulo.Carteira() + '/' + titulo.NossoNumero() + '-' + CalcularDigitoVerificador(titulo);
}

void TTucaBancoCresol::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    const Header h{cedente(), numeroRemessa};
    aRemessa << upperAscii(buildRecord<Header>(kHeader, h, 400, QStringLiteral("registro header")));
}

void TTucaBancoCresol::GerarRegistroTransacao400(const TTucaTitulo &titulo,
                                                 QStringList &aRemessa)
{
    const QString where = recordOf(titulo);
    Detalhe400 d{titulo, bradescoControl(titulo)};
    d.completo = false;

    // A fixed fine goes as its percentage of the title's amount.
    double percentual = titulo.PercentualMulta();
    if (titulo.MultaValorFixo) {
        const double valor = titulo.ValorDocumento().toDouble();
        // A fine of 5.00 on a title of 200.00 gives 5 * 100 / 200 = 2.5 percent. A title with no
        // amount gives 0 instead of a division by zero.
        percentual = valor > 0 ? titulo.PercentualMulta() * 100.0 / valor : 0;
    }
    d.percentualMulta = LayoutRules::hundredths(percentual);
    d.ocorrencia = LayoutRules::remittanceCode(bradescoRemittanceInstructions(),
                                               titulo.OcorrenciaOriginal.Tipo);
    d.especie = LayoutRules::especieCode(kEspecies, titulo.EspecieDoc);
    d.dataDesconto = LayoutRules::dataDesconto400(titulo.DataDesconto());

    // Counted before the append: with only the header in the list, the first detail gets 2 and its
    // message record, if it has one, gets 3.
    d.sequencia = int(aRemessa.size()) + 1;
    aRemessa << upperAscii(detailRecord(d, where));
    // The first message line has no place in the file; lines 2 to 5 go in a record of their
    // own.
    if (titulo.Mensagem().size() >= 2)
        aRemessa << upperAscii(messageRecord(titulo, d.controle, true, d.sequencia + 1));
}

void TTucaBancoCresol::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    readCooperativeReturn400(aRetorno);
}

