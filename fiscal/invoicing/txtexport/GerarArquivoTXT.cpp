// The TXT import layout 4.00 of the tax authority's NF-e issuer, as this export writes it:
// one record per line, the record code and each field followed by "|". Each record is a
// table of (field, format, source); the fields of the layout this model has no value for
// (the poverty-fund shares of ICMS, the card data of a payment without them) are empty.

#include "fiscal/invoicing/txtexport/NFe.h"

#include "dfe/model/FiscalRoutines.h"
#include "platform/Format.h"
#include "platform/os/Cp1252.h"
#include "platform/os/ProgramFolder.h"

#include <QDir>
#include <QSaveFile>
#include <QVariant>

namespace NFe {

namespace txt {

// Field formats. L, R, Z and Y bring a text through Formatar to their width: L and R fill
// with blanks (L on the right, R on the left), Z and Y with zeros (Z on the left, Y on the
// right). N2, N4 and N0 write a number with 2, 4 or no decimals and "."; N2+ writes N2 when
// the number is above zero and nothing otherwise. DATA and DATAHORA read a dd/mm/yyyy text.
struct Formato
{
    // The first four kinds pass through Formatar and use largura, while the numeric and date kinds
    // convert the source themselves. Bruto writes the source's text as it stands apart from the
    // separator replacement, and Vazio ignores the source and leaves the field empty. A new kind
    // also needs a case in registro, otherwise its field comes out empty.
    enum Tipo { L, R, Z, Y, N2, N4, N0, N2Positivo, Data, DataHora, Bruto, Vazio } tipo;
    // Read only for L, R, Z and Y; the other kinds leave it at 0.
    int largura = 0;
};

// These four builders and the constants after them let a record table state a format in one word,
// such as Z(14) or N2.
Formato L(int n) { return {Formato::L, n}; }
Formato R(int n) { return {Formato::R, n}; }
Formato Z(int n) { return {Formato::Z, n}; }
Formato Y(int n) { return {Formato::Y, n}; }
const Formato N2{Formato::N2};
const Formato N4{Formato::N4};
const Formato N0{Formato::N0};
const Formato N2Positivo{Formato::N2Positivo};
const Formato DATA{Formato::Data};
const Formato DATAHORA{Formato::DataHora};
const Formato BRUTO{Formato::Bruto};
const Formato VAZIO{Formato::Vazio};

// The pattern sets the number of decimals. The result carries the program's own decimal separator,
// which is turned into a point because the layout expects one whatever the program displays:
// 1234.5 with "0.00" becomes 1234.50.
QString numero(double v, const char *padrao)
{
    return Format::formatFloat(QLatin1String(padrao), v)
        .replace(Format::kDecimalSeparator, QLatin1Char('.'));
}

// Applied to documents, postal codes, phones and CFOP before they reach registro, so that padding
// to a width counts the cleaned text and not the one typed in.
QString limpo(const QString &texto)
{
    return TNFe::LimparTexto(texto);
}

} // namespace txt

using namespace txt;

// One column of a record. The position in the table decides the position in the line.
struct TNFe::Campo
{
    // Not written to the file: it only names the field in the message when a date cannot be read,
    // so a wrong name here misleads the user but does not change the output.
    const char *nome;
    Formato formato;
    // Holds a text, an integer or a double; registro asks for a text or a double according to the
    // format, so the source must be convertible to that.
    QVariant fonte;
};

namespace {

// Shared by the DATA and DATAHORA formats. The record code and field name are passed along only so
// that the exception can tell the user which value to correct.
QDate lerData(const QString &texto, const QString &registro, const char *campo)
{
    bool ok = false;
    const QDateTime d = Format::parseDateTime(texto, &ok);
    // A text with a colon carries a time and is refused even when it parses, because only the date
    // would be kept and the time would be lost silently.
    if (!ok || texto.contains(QLatin1Char(':')))
        throw ConversionError(QStringLiteral("'%1' não é uma data válida (registro %2, campo %3)")
                                  .arg(texto, registro, QLatin1String(campo)));
    return d.date();
}

// Turns a text into a number before it is laid out, so blanks around it and leading zeros
// disappear: " 001 " gives 1. An empty text, letters or a value beyond the range of int raise
// ConversionError, which stops the export.
int lerInteiro(const QString &texto, const QString &registro, const char *campo)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(
            QStringLiteral("'%1' não é um valor inteiro válido (registro %2, campo %3)")
                .arg(texto, registro, QLatin1String(campo)));
    return v;
}

// A text made only of blanks counts as empty, so such a value does not trigger an optional record.
bool vazio(const QString &texto)
{
    return texto.trimmed().isEmpty();
}

} // namespace

// Every line of the export is built here. FSaida must already point to a list, which
// GerarArquivoTXT arranges before the first record. An empty table gives a bare group header such
// as "M|", and the table {vBC N2 100, pIPI N2 5, vIPI N2 5} under "O10" gives
// "O10|100.00|5.00|5.00|".
void TNFe::registro(const QString &codigo, const std::vector<Campo> &campos)
{
    // The code gets its own separator, so a line has one "|" more than it has fields.
    QString linha = codigo + QLatin1Char('|');
    for (const Campo &c : campos) {
        const Formato &f = c.formato;
        QString valor;
        switch (f.tipo) {
        case Formato::L:
            valor = Formatar(c.fonte.toString(), f.largura, true, QLatin1Char(' '));
            break;
        case Formato::R:
            valor = Formatar(c.fonte.toString(), f.largura, false, QLatin1Char(' '));
            break;
        case Formato::Z:
            valor = Formatar(c.fonte.toString(), f.largura, false, QLatin1Char('0'));
            break;
        case Formato::Y:
            valor = Formatar(c.fonte.toString(), f.largura, true, QLatin1Char('0'));
            break;
        case Formato::N2:
            valor = numero(c.fonte.toDouble(), "0.00");
            break;
        case Formato::N4:
            valor = numero(c.fonte.toDouble(), "0.0000");
            break;
        case Formato::N0:
            valor = numero(c.fonte.toDouble(), "0");
            break;
        case Formato::N2Positivo:
            // Zero and negative values leave valor empty, but the separator is still added below,
            // so the fields that follow keep their positions.
            if (c.fonte.toDouble() > 0)
                valor = numero(c.fonte.toDouble(), "0.00");
            break;
        case Formato::Data:
            // The program's day-first text becomes the ISO form, 05/03/2024 turning into
            // 2024-03-05. An unreadable date throws, and the line being built is dropped with the
            // export.
            valor = lerData(c.fonte.toString(), codigo, c.nome)
                        .toString(QStringLiteral("yyyy-MM-dd"));
            break;
        case Formato::DataHora:
            // This case needs the issuer's state for the time offset, which is why the conversion
            // is a method of TNFe and not a free function like lerData.
            valor = dataHora(codigo, c.nome, c.fonte.toString());
            break;
        case Formato::Bruto:
            valor = c.fonte.toString();
            break;
        case Formato::Vazio:
            break;
        }
        // The layout has no escape for its separator: a bare one would shift every later
        // field of the record.
        valor.replace(QLatin1Char('|'), QLatin1Char(' '));
        // The separator follows each field, including empty and last ones. Fields are recognised
        // by position, so leaving it out for an empty value would move the rest one place to the
        // left.
        linha += valor + QLatin1Char('|');
    }
    FSaida->append(linha);
}

// Only a date is read; the time is midnight with the offset of the issuer's state on that
// date.
QString TNFe::dataHora(const QString &registro, const char *campo, const QString &data) const
{
    // A text with a time part is already refused here, so midnight never replaces a time that
    // somebody entered.
    const QDate d = lerData(data, registro, campo);
    const QDateTime momento(d, QTime(0, 0));
    // The quoted T is literal text in Qt's format string. For 05/03/2024 this gives
    // "2024-03-05T00:00:00", followed by whatever offset FusoHorarioPelaUF returns for the state
    // and that moment; passing the moment lets the offset depend on the date.
    return momento.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"))
        + FusoHorarioPelaUF(Emissor.enderEmit.UF, momento);
}

// Builds the whole document in memory first and touches the disk only afterwards, so an invalid
// date or number stops the export before a folder or file is created. It also changes the object:
// the path gets its trailing slash, and NomeArq, the access key, cDV and the items' indTot are set
// on the way. Failures reach the caller as exceptions.
void TNFe::GerarArquivoTXT()
{
    // CaminhoNFe is joined directly with NomeArq below, so it has to end in a separator by then.
    CaminhoNFe = ProgramFolder::withTrailingSlash(CaminhoNFe);
    // The name takes day, month and year by fixed positions from the dd/mm/yyyy text. Number 123,
    // series 1 and date 05/03/2024 give NFE123105032024.TXT. The date is validated only later,
    // when record B is written, and an unreadable one stops the export before the name is used for
    // a file.
    const QString d = IDNFe.dEmi;
    NomeArq = QStringLiteral("NFE") + IDNFe.nNF.trimmed() + IDNFe.serie.trimmed() + d.mid(0, 2)
        + d.mid(3, 2) + d.mid(6, 4) + QStringLiteral(".TXT");
    // Both calls must come before the records: record A joins FChaveAcesso and FDVChaveAcesso into
    // the Id, and GerarIdentificacao copies the digit into cDV.
    SetChaveAcesso();
    SetDVChaveAcesso();

    // The list lives only as long as this call, and FSaida merely borrows it so that the group
    // methods need no parameter for the output.
    QStringList linhas;
    FSaida = &linhas;
    try {
        // The file holds a single invoice, hence the fixed count of 1.
        registro(QStringLiteral("NOTAFISCAL"), {{"qtd", BRUTO, 1}});
        registro(QStringLiteral("A"), {{"versao", BRUTO, QStringLiteral("4.00")},
                                       {"Id", BRUTO, QStringLiteral("NFe") + FChaveAcesso
                                                         + FDVChaveAcesso},
                                       {"pk_nItem", VAZIO, {}}});
        // The order of these calls is the order of the groups in the file. Each method appends its
        // own records and decides for itself whether an optional group appears.
        GerarIdentificacao();
        GerarEmitente();
        GerarAvulsa();
        GerarDestinatario();
        GerarRetirada();
        GerarEntrega();
        GerarProdutos();
        GerarTotais();
        GerarTransporte();
        GerarCobranca();
        GerarPagamentos();
        GerarInformacoesAdicionais();
        GerarExportacao();
    } catch (...) {
        // Without this reset the member would keep pointing at linhas after the exception has
        // destroyed it. The exception itself goes on to the caller unchanged.
        FSaida = nullptr;
        throw;
    }
    // The records are complete; from here on the text is taken from linhas directly.
    FSaida = nullptr;

    // The file appears under its name only when it is complete; until then an existing
    // file of that name stays as it was.
    const QString pasta = CaminhoNFe.isEmpty() ? QStringLiteral(".") : CaminhoNFe;
    // mkpath creates missing parent folders as well and also succeeds when the folder already
    // exists, so repeated exports to the same place pass.
    if (!QDir().mkpath(pasta))
        throw Error(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta));
    // QSaveFile writes to a temporary file and puts it under the final name on commit. Leaving
    // this method by an exception before that discards the temporary one.
    QSaveFile arquivo(CaminhoNFe + NomeArq);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                        .arg(arquivo.fileName(), arquivo.errorString()));
    // Every record ends in CR LF, the last one included, whatever platform the program runs on.
    QString texto;
    for (const QString &linha : linhas)
        texto += linha + QStringLiteral("\r\n");
    // The whole text is encoded once, so the number of bytes, not of characters, is what the write
    // below has to match.
    const QByteArray bytes = Cp1252::encode(texto);
    // The order of the test matters: after a short write commit is not reached, so an incomplete
    // file does not replace the earlier one. A failing commit is reported in the same way.
    if (arquivo.write(bytes) != bytes.size() || !arquivo.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                        .arg(arquivo.fileName(), arquivo.errorString()));
}

void TNFe::GerarIdentificacao()
{
    // The digit is held as text in the key and as a number in the group. It is copied before the
    // table is built, because the table reads cDV; a text that is no number would give 0.
    IDNFe.cDV = FDVChaveAcesso.toInt();
    const TIDNFe &i = IDNFe;
    // Series and number go through lerInteiro, so "001" is written as 1 and a text that is not
    // numeric stops the export with the record and field named. The two dates are checked by
    // DATAHORA in registro in the same way.
    registro(QStringLiteral("B"), {
        {"cUF", Z(2), i.cUF()},
        {"cNF", Z(8), i.cNF},
        {"natOp", L(60), i.natOp},
        {"mod", L(2), i.modf},
        {"serie", L(3), lerInteiro(i.serie, QStringLiteral("B"), "serie")},
        {"nNF", L(9), lerInteiro(i.nNF, QStringLiteral("B"), "nNF")},
        {"dhEmi", DATAHORA, i.dEmi},
        {"dhSaiEnt", DATAHORA, i.dSaiEnt},
        {"tpNF", Z(1), i.tpNF},
        {"idDest", Z(1), i.idDest},
        {"cMunFG", L(9), i.cMunFG},
        {"tpImp", L(1), i.tpImp},
        {"tpEmis", L(1), i.tpEmis},
        {"cDV", L(1), i.cDV},
        {"tpAmb", L(1), i.tpAmb},
        {"finNFe", L(1), i.finNFe},
        {"indFinal", Y(1), i.indFinal},
        {"indPres", Y(1), i.indPres},
        {"procEmi", L(1), i.procEmi},
        {"verProc", L(20), i.verProc},
        {"dhCont", VAZIO, {}},
        {"xJust", VAZIO, {}},
    });
}

// Writes the issuer as name and registrations, then one document record, then the address. The
// phone belongs to the issuer and not to the address group, but the layout places it at the end of
// the address record.
void TNFe::GerarEmitente()
{
    const TEmissor &e = Emissor;
    registro(QStringLiteral("C"), {
        {"xNome", L(60), e.xNome},
        {"xFant", L(60), e.xFant},
        {"IE", L(14), e.IE},
        {"IEST", L(14), e.IEST},
        {"IM", L(14), e.IM},
        {"CNAE", L(7), e.CNAE},
        {"CRT", L(1), e.CRT},
    });
    // Exactly one document record is written. The CNPJ wins when both are filled; without one the
    // CPF record is written, even if the CPF is empty too.
    if (!vazio(limpo(e.CNPJ)))
        registro(QStringLiteral("C02"), {{"CNPJ", Z(14), limpo(e.CNPJ)}});
    else
        registro(QStringLiteral("C02a"), {{"CPF", Z(11), limpo(e.CPF)}});
    const TEndereco &a = e.enderEmit;
    registro(QStringLiteral("C05"), {
        {"xLgr", L(60), a.xLgr},
        {"nro", L(60), a.nro},
        {"xCpl", L(60), a.xCpl},
        {"xBairro", L(60), a.xBairro},
        {"cMun", L(60), a.cMun},
        {"xMun", L(60), a.xMun},
        {"UF", L(2), a.UF},
        {"CEP", Z(8), limpo(a.CEP)},
        {"cPais", L(4), a.cPais},
        {"xPais", L(60), a.xPais},
        {"fone", L(14), limpo(e.fone)},
    });
}

void TNFe::GerarAvulsa()
{
    const TFisco &f = FIsco;
    // The office's CNPJ decides about the whole group. Once it is filled, both dates of the record
    // must be readable, since DATA throws otherwise.
    if (vazio(f.CNPJ))
        return;
    registro(QStringLiteral("D"), {
        {"CNPJ", L(14), f.CNPJ},
        {"xOrgao", L(60), f.xOrgao},
        {"matr", L(60), f.matr},
        {"xAgente", L(60), f.xAgente},
        {"fone", L(14), limpo(f.fone)},
        {"UF", L(2), f.UF},
        {"nDAR", L(60), f.nDAR},
        {"dEmi", DATA, f.dEmi},
        {"vDAR", N2, f.vDAR},
        {"repEmi", L(60), f.repEmi},
        {"dPag", DATA, f.dPag},
    });
}

// Record E, one document record and the address are written for every invoice, also when the
// recipient's texts are empty.
void TNFe::GerarDestinatario()
{
    const TDestinatario &d = Destinatario;
    registro(QStringLiteral("E"), {
        {"xNome", L(60), d.xNome},
        {"indIEDest", L(1), d.indIEDest},
        {"IE", L(14), d.IE},
        {"ISUF", L(9), d.ISUF},
        {"IM", L(15), d.IM},
        {"email", L(60), d.Email},
    });
    // Only the exact text "F" leads to the CPF; an empty or different value takes the CNPJ branch.
    if (d.TipoPessoa == QLatin1String("F")) {
        // A consumer without a CPF gets the layout's placeholder of eleven nines.
        const bool semCPF = vazio(limpo(d.CPF)) || d.CPF == QLatin1String("000.000.000-00");
        // An all-zero mask in its punctuated form counts as no CPF, just like an empty one. The
        // placeholder passes through limpo like a real number, so both reach the field in the same
        // form.
        registro(QStringLiteral("E03"),
                 {{"CPF", Z(11), limpo(semCPF ? QStringLiteral("999.999.999-99") : d.CPF)}});
    } else {
        registro(QStringLiteral("E02"), {{"CNPJ", Z(14), limpo(d.CNPJ)}});
    }
    const TEndereco &a = d.enderDest;
    registro(QStringLiteral("E05"), {
        {"xLgr", L(60), a.xLgr},
        {"nro", L(60), a.nro},
        {"xCpl", L(60), a.xCpl},
        {"xBairro", L(60), a.xBairro},
        {"cMun", L(7), a.cMun},
        {"xMun", L(60), a.xMun},
        {"UF", L(2), a.UF},
        {"CEP", Y(8), limpo(a.CEP)},
        {"cPais", L(4), a.cPais},
        {"xPais", L(60), a.xPais},
        {"fone", L(14), limpo(d.fone)},
    });
}

// Pick-up and delivery places share one pair of records that differ only in the code letter: "F"
// gives F and F02, "G" gives G and G02. Postal code, country and phone of the address are not part
// of these records.
void TNFe::gerarLocal(const QString &codigo, const QString &cnpj, const TEndereco &a)
{
    // A place without a CNPJ writes neither record, even if its address is filled.
    if (vazio(cnpj))
        return;
    registro(codigo, {
        {"xLgr", L(60), a.xLgr},
        {"nro", L(60), a.nro},
        {"xCpl", L(60), a.xCpl},
        {"xBairro", L(60), a.xBairro},
        {"cMun", L(7), a.cMun},
        {"xMun", L(60), a.xMun},
        {"UF", L(2), a.UF},
    });
    registro(codigo + QStringLiteral("02"), {{"CNPJ", L(14), cnpj}});
}

void TNFe::GerarRetirada()
{
    gerarLocal(QStringLiteral("F"), LocalRetirada.CNPJ, LocalRetirada.endRetirada);
}

void TNFe::GerarEntrega()
{
    // TLocalEntrega calls its address endRetirada too; this is the delivery address, not the one
    // GerarRetirada writes.
    gerarLocal(QStringLiteral("G"), LocalEntrega.CNPJ, LocalEntrega.endRetirada);
}

// Writes each item as one run: H, I, the import declaration if there is one, M, N with its ICMS
// record, IPI, import tax, PIS and COFINS, then ISSQN. The tax records carry no item number, so
// they belong to the last H before them and must not be moved out of this loop.
void TNFe::GerarProdutos()
{
    for (int n = 0; n < ListaProdutoServico.Count(); ++n) {
        // Taken by non-const reference because indTot is set in the model below.
        TProdutosServicos &p = ListaProdutoServico.Items(n);
        // Item numbers start at 1 and follow the position in the list, so reordering the list
        // renumbers the items.
        registro(QStringLiteral("H"), {{"nItem", R(3), n + 1}, {"infAdProd", VAZIO, {}}});
        // Overwrites whatever the item held, so each item is marked with 1 in the record that
        // follows.
        p.indTot = 1;
        // Quantities and unit prices have four decimals and amounts two. Freight, insurance,
        // discount and other charges use N2Positivo, so an item without them shows empty fields
        // instead of 0.00.
        registro(QStringLiteral("I"), {
            {"cProd", R(60), p.cProd},
            {"cEAN", R(14), p.cEAN},
            {"xProd", R(120), p.xProd},
            {"NCM", R(8), p.NCM},
            {"CEST", VAZIO, {}},
            {"indEscala", VAZIO, {}},
            {"CNPJFab", VAZIO, {}},
            {"cBenef", VAZIO, {}},
            {"EXTIPI", R(3), p.EXTIPI},
            {"CFOP", R(4), limpo(p.CFOP)},
            {"uCom", R(6), p.uCom},
            {"qCom", N4, p.qCom},
            {"vUnCom", N4, p.vUnCom},
            {"vProd", N2, p.vProd},
            {"cEANTrib", R(14), p.cEANTrib},
            {"uTrib", R(6), p.uTrib},
            {"qTrib", N4, p.qTrib},
            {"vUnTrib", N4, p.vUnTrib},
            {"vFrete", N2Positivo, p.vFrete},
            {"vSeg", N2Positivo, p.vSeg},
            {"vDesc", N2Positivo, p.vDesc},
            {"vOutro", N2Positivo, p.vOutro},
            {"indTot", R(1), p.indTot},
            {"xPed", R(15), p.xPed},
            {"nItemPed", R(6), p.nItemPed},
            {"nFCI", VAZIO, {}},
        });
        // The declaration number switches both import records on. Each item has room for one
        // declaration with one addition, so I25 always follows its I18. Both dates must then be
        // readable.
        if (!vazio(p.nDI)) {
            registro(QStringLiteral("I18"), {
                {"nDI", R(12), p.nDI},
                {"dDI", DATA, p.dDi},
                {"xLocDesemb", R(60), p.xLocDesemb},
                {"UFDesemb", R(2), p.UFDesemb},
                {"dDesemb", DATA, p.dDesemb},
                {"tpViaTransp", VAZIO, {}},
                {"vAFRMM", VAZIO, {}},
                {"tpIntermedio", VAZIO, {}},
                {"CNPJ", VAZIO, {}},
                {"UFTerceiro", VAZIO, {}},
                {"cExportador", R(60), p.cExportador},
            });
            registro(QStringLiteral("I25"), {
                {"nAdicao", R(3), p.nAdicao},
                {"nSeqAdic", R(3), p.nSeqAdic},
                {"cFabricante", R(60), p.cFabricante},
                {"vDescDI", N2, p.vDescDI},
                {"nDraw", VAZIO, {}},
            });
        }
        // M and N carry no fields here; they are only the headers that open the tax groups of the
        // item.
        registro(QStringLiteral("M"), {});
        registro(QStringLiteral("N"), {});
        gerarICMS(p.ICMS);
        gerarIPI(p.IPI);
        const TImportacao &ii = p.Importacao;
        // The calculation base decides alone: with a base of 0 the record is left out even if one
        // of the other three amounts is filled.
        if (ii.vBC != 0)
            registro(QStringLiteral("P"), {
                {"vBC", N2, ii.vBC},
                {"vDespAdu", N2, ii.vDespAdu},
                {"vII", N2, ii.vII},
                {"vIOF", N2, ii.vIOF},
            });
        gerarPISCofins(p);
        const TISSQN &s = p.ISSQN;
        // Every field of the layout's ISSQN group, the optional ones empty when not given;
        // the service list item as the layout writes it ("14.01").
        const auto seHouver = [](int v) { return v > 0 ? QString::number(v) : QString(); };
        // The service code is a number whose last two digits are the sub-item: 1401 gives 1401 /
        // 100 = 14 and 1401 % 100 = 1, written "14.01", and 702 gives "07.02". Padding both halves
        // to two digits keeps that form for small values. As with import tax, a base of 0 leaves
        // out the whole record.
        if (s.vBC != 0)
            registro(QStringLiteral("U"), {
                {"vBC", N2, s.vBC},
                {"vAliq", N2, s.vAliq},
                {"vISSQN", N2, s.vISSQN},
                {"cMunFG", R(7), s.cMunFG},
                {"cListServ", BRUTO,
                 QStringLiteral("%1.%2")
                     .arg(s.cListServ / 100 % 100, 2, 10, QLatin1Char('0'))
                     .arg(s.cListServ % 100, 2, 10, QLatin1Char('0'))},
                {"vDeducao", N2Positivo, s.vDeducao},
                {"vOutro", N2Positivo, s.vOutro},
                {"vDescIncond", N2Positivo, s.vDescIncond},
                {"vDescCond", N2Positivo, s.vDescCond},
                {"vISSRet", N2Positivo, s.vISSRet},
                {"indISS", R(1), s.indISS},
                {"cServico", BRUTO, limpo(s.cServico)},
                {"cMun", BRUTO, seHouver(s.cMun)},
                {"cPais", BRUTO, seHouver(s.cPais)},
                {"nProcesso", BRUTO, limpo(s.nProcesso)},
                {"indIncentivo", R(1), s.indIncentivo},
            });
    }
}

// Builds the fields once and lets each kind of taxation choose which of them go into its record
// and in which order. A change to a format here therefore affects every record that uses the
// field, while a change to a list below affects one record only.
void TNFe::gerarICMS(const TICMS &i)
{
    const Campo orig{"orig", R(1), i.orig};
    // CST and CSOSN are alternatives: the records N02 to N10b identify the taxation by CST, and
    // N10c to N10h by CSOSN.
    const Campo cst{"CST", Y(2), i.CST};
    const Campo csosn{"CSOSN", Z(3), i.CSOSN};
    const Campo modBC{"modBC", Z(1), i.modBC};
    const Campo vBC{"vBC", N2, i.vBC};
    const Campo pRedBC{"pRedBC", N2, i.PRedBC};
    const Campo pICMS{"pICMS", N2, i.pICMS};
    const Campo vICMS{"vICMS", N2, i.vICMS};
    const Campo modBCST{"modBCST", Z(1), i.modBCST};
    const Campo pMVAST{"pMVAST", N2, i.pMVAST};
    const Campo pRedBCST{"pRedBCST", N2, i.pRedBCST};
    const Campo vBCST{"vBCST", N2, i.vBCST};
    const Campo pICMSST{"pICMSST", N2, i.pICMSST};
    const Campo vICMSST{"vICMSST", N2, i.vICMSST};
    const Campo vICMSDeson{"vICMSDeson", N2, i.VICMSDeson};
    const Campo motDesICMS{"motDesICMS", BRUTO, i.motDesICMS};
    const Campo vBCSTRet{"vBCSTRet", N2, i.vBCSTRet};
    const Campo vICMSSTRet{"vICMSSTRet", N2, i.vICMSSTRet};
    const Campo pCredSN{"pCredSN", N2, i.pCredSN};
    const Campo vCredICMSSN{"vCredICMSSN", N2, i.vCredICMSSN};
    // The poverty fund's shares of layout 4.00, which this model does not hold.
    const Campo vBCFCP{"vBCFCP", VAZIO, {}};
    // These empty fields still have to stand in the lists below, since dropping one would shift
    // the values after it.
    const Campo pFCP{"pFCP", VAZIO, {}};
    const Campo vFCP{"vFCP", VAZIO, {}};
    const Campo vBCFCPST{"vBCFCPST", VAZIO, {}};
    const Campo pFCPST{"pFCPST", VAZIO, {}};
    const Campo vFCPST{"vFCPST", VAZIO, {}};
    const Campo pST{"pST", VAZIO, {}};

    // The kind alone selects the record; the CST text is written as given and not compared with
    // it. There is no default, so a kind added to the enumeration needs its own case, otherwise
    // the item ends with the bare N header.
    switch (i.TipoICMS) {
    case ICMS00:
        registro(QStringLiteral("N02"), {orig, cst, modBC, vBC, pICMS, vICMS, pFCP, vFCP});
        break;
    case ICMS10:
        registro(QStringLiteral("N03"), {orig, cst, modBC, vBC, pICMS, vICMS, vBCFCP, pFCP, vFCP,
                                         modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST,
                                         vBCFCPST, pFCPST, vFCPST});
        break;
    case ICMS20:
        registro(QStringLiteral("N04"), {orig, cst, modBC, pRedBC, vBC, pICMS, vICMS, vBCFCP, pFCP,
                                         vFCP, vICMSDeson, motDesICMS});
        break;
    case ICMS30:
        registro(QStringLiteral("N05"), {orig, cst, modBCST, pMVAST, pRedBCST, vBCST, pICMSST,
                                         vICMSST, vBCFCPST, pFCPST, vFCPST, vICMSDeson,
                                         motDesICMS});
        break;
    case ICMS40:
        registro(QStringLiteral("N06"), {orig, cst, vICMSDeson, motDesICMS});
        break;
    case ICMS41:
        // Shares its record with ICMS40 but leaves out a zero exemption value and a zero reason.
        // With origin 0, CST 41 and neither value the line is "N06|0|41|||", whereas ICMS40 with
        // CST 40 writes "N06|0|40|0.00|0|".
        registro(QStringLiteral("N06"),
                 {orig, cst, {"vICMSDeson", i.VICMSDeson != 0 ? N2 : VAZIO, i.VICMSDeson},
                  {"motDesICMS", i.motDesICMS != 0 ? BRUTO : VAZIO, i.motDesICMS}});
        break;
    case ICMS51:
        // The deferral reads as a chain: the tax of the operation, the deferred percentage, the
        // deferred amount, and then vICMS.
        registro(QStringLiteral("N07"),
                 {orig, cst, modBC, pRedBC, vBC, pICMS, {"vICMSOp", N2, i.VICMSop},
                  {"pDif", N2, i.pDIF}, {"vICMSDif", N2, i.vICMSDif}, vICMS, vBCFCP, pFCP, vFCP});
        break;
    case ICMS60:
        registro(QStringLiteral("N08"), {orig, cst, vBCSTRet, pST, vICMSSTRet});
        break;
    case ICMS70:
        registro(QStringLiteral("N09"),
                 {orig, cst, modBC, pRedBC, vBC, pICMS, vICMS, vBCFCP, pFCP, vFCP, modBCST,
                  pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, vBCFCPST, pFCPST, vFCPST,
                  vICMSDeson, motDesICMS});
        break;
    case ICMS90:
        // Here the base comes before its reduction, while N04, N07 and N09 put the reduction
        // first. Copying a list from one case to another would swap the two values without any
        // error.
        registro(QStringLiteral("N10"),
                 {orig, cst, modBC, vBC, pRedBC, pICMS, vICMS, vBCFCP, pFCP, vFCP, modBCST,
                  pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, vBCFCPST, pFCPST, vFCPST,
                  vICMSDeson, motDesICMS});
        break;
    case ICMSPart:
        // pBCOp and UFST occur in this record only, so they are built in place. The poverty fund's
        // fields do not appear in this list.
        registro(QStringLiteral("N10a"),
                 {orig, cst, modBC, vBC, pRedBC, pICMS, vICMS, modBCST, pMVAST, pRedBCST, vBCST,
                  pICMSST, vICMSST, {"pBCOp", N2, i.pBCOp}, {"UFST", R(2), i.UFST}});
        break;
    case ICMSST:
        registro(QStringLiteral("N10b"),
                 {orig, cst, vBCSTRet, vICMSSTRet, {"vBCSTDest", N2, i.vBCSTDest},
                  {"vICMSSTDest", N2, i.vICMSSTDest}});
        break;
    case ICMSSN101:
        registro(QStringLiteral("N10c"), {orig, csosn, pCredSN, vCredICMSSN});
        break;
    case ICMSSN102:
        registro(QStringLiteral("N10d"), {orig, csosn});
        break;
    case ICMSSN201:
        // Starts with the same fields as N10f for ICMSSN202 and adds the credit's rate and value
        // at the end.
        registro(QStringLiteral("N10e"), {orig, csosn, modBCST, pMVAST, pRedBCST, vBCST,
                                          pICMSST, vICMSST, vBCFCPST, pFCPST, vFCPST, pCredSN,
                                          vCredICMSSN});
        break;
    case ICMSSN202:
        registro(QStringLiteral("N10f"), {orig, csosn, modBCST, pMVAST, pRedBCST, vBCST,
                                          pICMSST, vICMSST, vBCFCPST, pFCPST, vFCPST});
        break;
    case ICMSSN500:
        registro(QStringLiteral("N10g"), {orig, csosn, vBCSTRet, pST, vICMSSTRet});
        break;
    case ICMSSN900:
        registro(QStringLiteral("N10h"),
                 {orig, csosn, modBC, vBC, pRedBC, pICMS, vICMS, modBCST, pMVAST, pRedBCST, vBCST,
                  pICMSST, vICMSST, vBCFCPST, pFCPST, vFCPST, pCredSN, vCredICMSSN});
        break;
    }
}

// Writes record O with the general data, then the record for the CST, and for a taxed CST a third
// one with the calculation.
void TNFe::gerarIPI(const TIPI &i)
{
    // clEnq is not written any more, but it still decides whether the item has an IPI group at
    // all.
    if (vazio(i.clEnq))
        return;
    // Layout 4.00 has no class of framework: the record begins with the producer.
    registro(QStringLiteral("O"), {
        {"CNPJProd", R(14), i.CNPJProd},
        {"cSelo", R(60), i.cSelo},
        {"qSelo", R(12), i.qSelo},
        {"cEnq", R(3), i.cEnq},
    });
    // Blanks are removed for the comparison with the lists only; the record itself gets the CST
    // through its own format.
    const QString cst = i.CST.trimmed();
    const QStringList tributado = {"00", "49", "50", "99"};
    const QStringList naoTributado = {"01", "02", "03", "04", "51", "52", "53", "54", "55"};
    if (tributado.contains(cst)) {
        registro(QStringLiteral("O07"), {{"CST", L(2), i.CST}});
        // A rate means the tax is calculated on a value, and no rate means on a quantity. A base
        // of 200, a rate of 5 and a tax of 10 give "O10|200.00|5.00|10.00|"; with the rate at 0
        // the units and the value per unit go into O11 instead.
        if (i.pIPI != 0)
            registro(QStringLiteral("O10"),
                     {{"vBC", N2, i.vBC}, {"pIPI", N2, i.pIPI}, {"vIPI", N2, i.vIPI}});
        else
            registro(QStringLiteral("O11"),
                     {{"qUnid", N2, i.qUnid}, {"vUnid", N2, i.vUnid}, {"vIPI", N2, i.vIPI}});
    } else if (naoTributado.contains(cst)) {
        registro(QStringLiteral("O08"), {{"CST", L(2), i.CST}});
    }
}

// Handles PIS, its substitution, COFINS and its substitution in that order. The CST selects the
// record: 01 and 02 by percentage, 03 by quantity, the list below without amounts, and 99 with a
// separate calculation record.
void TNFe::gerarPISCofins(const TProdutosServicos &p)
{
    // Used for both contributions. With these codes the record holds nothing but the CST, even if
    // amounts are filled.
    const QStringList semValores = {"04", "06", "07", "08", "09"};

    const TPIS &pis = p.PIS;
    const QString cstPIS = pis.CST.trimmed();
    const Campo cstP{"CST", R(2), pis.CST};
    // The header opens the group before the CST is examined.
    registro(QStringLiteral("Q"), {});
    if (cstPIS == QLatin1String("01") || cstPIS == QLatin1String("02")) {
        registro(QStringLiteral("Q02"), {cstP, {"vBC", N2, pis.vBC}, {"pPIS", N2, pis.pPIS},
                                         {"vPIS", N2, pis.vPIS}});
    } else if (cstPIS == QLatin1String("03")) {
        registro(QStringLiteral("Q03"), {cstP, {"qBCProd", N2, pis.qBCProd},
                                         {"vAliqProd", N2, pis.vAliqProd},
                                         {"vPIS", N2, pis.vPIS}});
    } else if (semValores.contains(cstPIS)) {
        registro(QStringLiteral("Q04"), {cstP});
    } else if (cstPIS == QLatin1String("99")) {
        registro(QStringLiteral("Q05"), {cstP});
        // For PIS the rate decides between the calculation by value and the one by quantity.
        if (pis.pPIS != 0)
            registro(QStringLiteral("Q07"), {{"vBC", N2, pis.vBC}, {"pPIS", N2, pis.pPIS},
                                             {"vPIS", N2, pis.vPIS}});
        else
            registro(QStringLiteral("Q10"), {{"qBCProd", N2, pis.qBCProd},
                                             {"vAliqProd", N2, pis.vAliqProd}});
    }
    const TPISST &st = p.PISST;
    // Substitution is independent of the CST above: its amount alone switches the group on, and
    // then the rate selects the percentage or the quantity record.
    if (st.vPIS != 0) {
        registro(QStringLiteral("R"), {{"vPIS", N2, st.vPIS}});
        if (st.pPIS != 0)
            registro(QStringLiteral("R02"),
                     {{"vBC", N2, st.vBC}, {"pPIS", N2, st.pPIS}, {"vPIS", N2, st.vPIS}});
        else
            registro(QStringLiteral("R04"), {{"qBCProd", N2, st.qBCProd},
                                             {"vAliqProd", N2, st.vAliqProd},
                                             {"vPIS", N2, st.vPIS}});
    }

    const TCofins &cof = p.Cofins;
    const QString cstCofins = cof.CST.trimmed();
    const Campo cstC{"CST", R(2), cof.CST};
    registro(QStringLiteral("S"), {});
    if (cstCofins == QLatin1String("01") || cstCofins == QLatin1String("02")) {
        registro(QStringLiteral("S02"), {cstC, {"vBC", N2, cof.vBC}, {"pCOFINS", N2, cof.pCOFINS},
                                         {"vCOFINS", N2, cof.vCOFINS}});
    } else if (cstCofins == QLatin1String("03")) {
        registro(QStringLiteral("S03"), {cstC, {"qBCProd", N2, cof.qBCProd},
                                         {"vAliqProd", N2, cof.vAliqProd},
                                         {"vCOFINS", N2, cof.vCOFINS}});
    } else if (semValores.contains(cstCofins)) {
        registro(QStringLiteral("S04"), {cstC});
    } else if (cstCofins == QLatin1String("99")) {
        registro(QStringLiteral("S05"), {cstC, {"vCOFINS", N2, cof.vCOFINS}});
        // For COFINS under code 99 the base decides and not the rate, unlike the PIS branch above,
        // so the two tests cannot be merged as they stand.
        if (cof.vBC != 0)
            registro(QStringLiteral("S07"),
                     {{"vBC", N2, cof.vBC}, {"pCOFINS", N2, cof.pCOFINS}});
        else
            registro(QStringLiteral("S09"), {{"qBCProd", N2, cof.qBCProd},
                                             {"vAliqProd", N2, cof.vAliqProd}});
    }
    // This is the substitution group, not a CST code, although the name resembles cstC and
    // cstCofins.
    const TCofinsST &cst = p.CofinsST;
    if (cst.VCOFINS != 0) {
        registro(QStringLiteral("T"), {{"vCOFINS", N2, cst.VCOFINS}});
        if (cst.pCOFINS != 0)
            registro(QStringLiteral("T02"), {{"vBC", N2, cst.vBC}, {"pCOFINS", N2, cst.pCOFINS}});
        else
            registro(QStringLiteral("T04"), {{"qBCProd", N2, cst.qBCProd},
                                             {"vAliqProd", N2, cst.vAliqProd}});
    }
}

// The totals are written as the model holds them and are not added up from the items here, so they
// must be filled and agree with the items before the export.
void TNFe::GerarTotais()
{
    const TTotalNFe &t = TotalNFe;
    registro(QStringLiteral("W"), {});
    // The poverty fund's totals and the returned IPI are written as 0.00, while the three shares
    // for the recipient's state stay empty.
    registro(QStringLiteral("W02"), {
        {"vBC", N2, t.vBC},
        {"vICMS", N2, t.vICMS},
        {"vICMSDeson", N2, t.vICMSDeson},
        {"vFCP", N2, 0},
        {"vFCPUFDest", VAZIO, {}},
        {"vICMSUFDest", VAZIO, {}},
        {"vICMSUFRemet", VAZIO, {}},
        {"vBCST", N2, t.vBCST},
        {"vST", N2, t.vST},
        {"vFCPST", N2, 0},
        {"vFCPSTRet", N2, 0},
        {"vProd", N2, t.vProd},
        {"vFrete", N2, t.vFrete},
        {"vSeg", N2, t.vSeg},
        {"vDesc", N2, t.vDesc},
        {"vII", N2, t.vII},
        {"vIPI", N2, t.vIPI},
        {"vIPIDevol", N2, 0},
        {"vPIS", N2, t.vPIS},
        {"vCOFINS", N2, t.vCOFINS},
        {"vOutro", N2, t.vOutro},
        {"vNF", N2, t.vNF},
        {"vTotTrib", N2, t.vTotalTrib},
    });
    if (t.vServ > 0)
        registro(QStringLiteral("W17"), {
            {"vServ", N2, t.vServ},
            {"vBC", N2, t.vBC},
            {"vISS", N2, t.vISS},
            {"vPIS", N2, t.vPIS},
            {"vCOFINS", N2, t.vCOFINS},
        });
    else if (t.vRetPIS > 0)
        registro(QStringLiteral("W23"), {
            {"vRetPIS", N2, t.vRetPIS},
            {"vRetCOFINS", N2, t.vRetCOFINS},
            {"vRetCSLL", N2, t.vRetCSLL},
            {"vBCIRRF", N2, t.vBCIRRF},
            {"vIRRF", N2, t.vIRRF},
            {"vBCRetPrev", N2, t.vBCRetPrev},
            {"vRetPrev", N2, t.vRetPrev},
        });
}

void TNFe::GerarTransporte()
{
    const TTransportadora &t = Transportadora;
    // Written for every invoice, also without freight; each of the other transport records depends
    // on its own data.
    registro(QStringLiteral("X"), {{"modFrete", L(1), t.modFrete}});
    // The carrier's name decides about the carrier: without it neither the document nor the
    // address is written. With it exactly one of X04 and X05 follows, the CNPJ having precedence.
    if (!vazio(t.xNome)) {
        registro(QStringLiteral("X03"), {
            {"xNome", L(60), t.xNome},
            {"IE", L(14), t.IE},
            {"xEnder", L(60), t.xEnder.xLgr},
            {"xMun", L(60), t.xEnder.xMun},
            {"UF", L(2), t.xEnder.UF},
        });
        if (!vazio(t.CNPJ))
            registro(QStringLiteral("X04"), {{"CNPJ", L(14), limpo(t.CNPJ)}});
        else
            registro(QStringLiteral("X05"), {{"CPF", L(11), limpo(t.CPF)}});
    }
    // Retained ICMS on the transport service depends on the service's value only and can appear
    // without a named carrier.
    if (t.vServ > 0)
        registro(QStringLiteral("X11"), {
            {"vServ", N2, t.vServ},
            {"vBCRet", N2, t.vBCRet},
            {"pICMSRet", N2, t.pICMSRet},
            {"vICMSRet", N2, t.vICMSRet},
            {"CFOP", L(4), limpo(t.CFOP)},
            {"cMunFG", L(7), t.cMunFG},
        });
    if (!vazio(t.placa))
        registro(QStringLiteral("X18"), {
            {"placa", L(7), t.placa},
            {"UF", L(2), t.UF},
            {"RNTC", L(20), t.RNTC},
        });
    // Volumes have their own record whenever there is volume data, vehicle or not.
    const bool volumes = t.qVol != 0 || !vazio(t.esp) || !vazio(t.marca) || !vazio(t.nVol)
        || t.pesoL != 0 || t.pesoB != 0 || !vazio(t.nLacre);
    // One filled value is enough, and a seal number counts as one. X33 therefore always has an X26
    // in front of it, even when the seal is the only volume data.
    if (volumes)
        registro(QStringLiteral("X26"), {
            {"qVol", L(15), t.qVol},
            {"esp", L(60), t.esp},
            {"marca", L(60), t.marca},
            {"nVol", L(60), t.nVol},
            {"pesoL", N0, t.pesoL},
            {"pesoB", N0, t.pesoB},
        });
    // The seal is a record of the volume's own.
    if (volumes && !vazio(t.nLacre))
        registro(QStringLiteral("X33"), {{"nLacre", L(60), t.nLacre}});
}

void TNFe::GerarCobranca()
{
    // The group header is written even when there is no billing entry.
    registro(QStringLiteral("Y"), {});
    for (int i = 0; i < ListaCobranca.Count(); ++i) {
        const TCobranca &c = ListaCobranca.Items(i);
        // An entry with both numbers filled yields only the invoice record, so an invoice and each
        // of its duplicates need entries of their own in the list. An entry with neither is
        // skipped. The due date is read for duplicates only and must then be valid.
        if (!vazio(c.nFat))
            registro(QStringLiteral("Y02"), {
                {"nFat", L(60), c.nFat},
                {"vOrig", N2, c.vOrig},
                {"vDesc", N2, c.vDesc},
                {"vLiq", N2, c.vLiq},
            });
        else if (!vazio(c.nDup))
            registro(QStringLiteral("Y07"), {
                {"nDup", L(60), c.nDup},
                {"dVenc", DATA, c.dVenc},
                {"vDup", N2, c.vDup},
            });
    }
}

void TNFe::GerarPagamentos()
{
    for (int i = 0; i < ListaPagamento.Count(); ++i) {
        const TPagamento &p = ListaPagamento.Items(i);
        // The card fields are raw texts, so they stay empty when there is no card data and are not
        // padded: 100 paid at once in cash gives "YA|0|01|100.00|||||".
        registro(QStringLiteral("YA"), {
            {"indPag", Z(1), p.indPag},
            {"tPag", Z(2), p.tPag},
            {"vPag", N2, p.vPag},
            {"tpIntegra", BRUTO, p.tpIntegra},
            {"CNPJ", BRUTO, limpo(p.CNPJ)},
            {"tBand", BRUTO, p.tBand},
            {"cAut", BRUTO, p.cAut},
        });
    }
    // Change belongs to the whole invoice, so it is written once after all payments and only when
    // there is any.
    if (vTroco > 0)
        registro(QStringLiteral("YA09"), {{"vTroco", N2, vTroco}});
}

void TNFe::GerarInformacoesAdicionais()
{
    const TInfoNFe &i = InfoNFe;
    // Written for every invoice, with both texts brought to the widths of the two fields.
    registro(QStringLiteral("Z"), {{"infAdFisco", L(2000), i.infAdFisco},
                                   {"infCpl", L(5000), i.infCpl}});
    // The free field goes first: a referenced process is written only when xCampo is empty.
    if (!vazio(i.xCampo))
        registro(QStringLiteral("Z04"), {{"xCampo", L(20), i.xCampo}, {"xTexto", L(60), i.xTexto}});
    else if (!vazio(i.nProc))
        registro(QStringLiteral("Z10"), {{"nProc", L(60), i.nProc}, {"indProc", L(1), i.indProc}});
}

void TNFe::GerarExportacao()
{
    // The test is on the recipient's state, which holds "EX" for an address abroad; the comparison
    // is exact, so other spellings write no export record.
    if (Destinatario.enderDest.UF != QLatin1String("EX"))
        return;
    const TEndereco &e = Emissor.enderEmit;
    // The place of exit comes from the issuer's own address: its state, and its street for both
    // the shipping and the dispatch location. The values are raw, so they are not padded or
    // brought to a width.
    registro(QStringLiteral("ZA"), {
        {"UFSaidaPais", BRUTO, e.UF},
        {"xLocExporta", BRUTO, e.xLgr},
        {"xLocDespacho", BRUTO, e.xLgr},
    });
}

} // namespace NFe
