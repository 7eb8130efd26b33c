// Received NF-e documents: their issuers as suppliers or customers, and the documents as
// entry notas or sales.
#include "fiscal/invoicing/import/NFeImportData.h"

#include "data/DMClient.h"
#include "data/LoggedUser.h"

#include "data/MessageWindow.h"
#include "data/UserFeedback.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/RegrasTributarias.h"
#include "dfe/model/ImportacaoNFeCodigos.h"
#include "dfe/model/NFe.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/SqlConnection.h"
#include "products/registry/ProductsData.h"
#include "data/ServerConnections.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSqlQuery>
#include <QTime>

#include <algorithm>
#include <iterator>

namespace {

using namespace ImportacaoNFe;

// The party's document from a number given as digits or already formatted.
DocumentoParte documentoDoNumero(const QString &sCNPJCPF)
{
    // Punctuation is dropped first, so "12.345.678/0001-95" and "12345678000195" are classified
    // alike, and the lookups below compare the same form whichever way the number was typed.
    return documentoParte(Format::onlyDigits(sCNPJCPF));
}

// The parameters a supplier and a customer made from an NF-e's issuer share: the address cut
// to the columns' sizes, the municipality (1 when the code is not known here), the document,
// the state registration (digits or "ISENTO", as the document gives it) and the day of the
// registration.
SqlParams parametrosDoEmitente(const TEmit &Emit, int municipio)
{
    const DocumentoParte doc = documentoParte(Emit.CNPJCPF);
    SqlParams p;
    // QString::left leaves a shorter text as it is and cuts a longer one, so a long street in the
    // document costs its tail and not the whole registration.
    p[QStringLiteral("ENDERECO")] = Emit.EnderEmit.xLgr.left(49);
    p[QStringLiteral("NUMERO")] = Emit.EnderEmit.nro.left(10);
    p[QStringLiteral("COMPLEMENTO")] = Emit.EnderEmit.xCpl.left(29);
    p[QStringLiteral("BAIRRO")] = Emit.EnderEmit.xBairro.left(29);
    // The municipality column gets a positive key in either case: a lookup result of 0 or less is
    // replaced, a real key passes through.
    p[QStringLiteral("MUNICIPIO")] = municipio > 0 ? municipio : 1;
    p[QStringLiteral("CEP")] = formataCEP(Emit.EnderEmit.CEP);
    p[QStringLiteral("UF")] = Emit.EnderEmit.UF.left(2);
    p[QStringLiteral("FONE")] = Emit.EnderEmit.fone.left(18);
    p[QStringLiteral("CPF")] = doc.cpf;
    p[QStringLiteral("CNPJ")] = doc.cnpj;
    p[QStringLiteral("PESSOA")] = doc.pessoa;
    // Trimmed but not cut: the two tables take different lengths, so each caller shortens this
    // entry itself, to 20 for a supplier and 14 for a customer.
    p[QStringLiteral("IE")] = Emit.IE.trimmed();
    // More than the registration day hangs on this value. The supplier's INSERT binds it to
    // DTCADASTRO, DATA_ALT and two dates of the spouse, the customer's to DTNASCIMENTO, so
    // changing it here moves all of them.
    p[QStringLiteral("HOJE")] = QDate::currentDate();
    return p;
}

} // namespace

// Returns the new supplier's key, or 0 once a database error has been shown to the user. Nothing
// here looks for an existing row, so each successful call adds one; FornecedorDoDocumento is the
// lookup to make beforehand.
int NFeImportData::ImportarFonrcedor(const TEmit &Emit)
{
    UserFeedback::Busy wait;
    // Looked up outside the try: an exception from here goes to the caller, and only errors raised
    // while building the parameters or inserting can become the 0 result.
    const int municipio = DMClient->SelecionaMunicipioIBGELocal(Emit.EnderEmit.cMun);
    try {
        SqlParams p = parametrosDoEmitente(Emit, municipio);
        p[QStringLiteral("FANTASIA")] = Emit.xFant.left(49);
        p[QStringLiteral("RAZAO")] = Emit.xNome.left(79);
        // Reads back the entry parametrosDoEmitente filled and overwrites it with the length the
        // supplier's column takes.
        p[QStringLiteral("IE")] = p.value(QStringLiteral("IE")).toString().left(20);
        // The key comes back from the INSERT itself through RETURNING, so no second query has to
        // find the row. Placeholders are bound by name, which lets :HOJE appear several times; a
        // name used in the SQL needs its entry in p.
        return DMClient->connection()
            ->value(QStringLiteral(
                        "INSERT INTO FORNECEDOR (ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, "
                        "ENDERECO, ENDERECONUM, COMPLEMENTO, BAIRRO, ID_MUNICIPIO, CEP, UF, FONE1, "
                        "FONE2, FAX1, FAX2, CELULAR1, CELULAR2, EMAIL1, EMAIL2, CPF, CNPJ, CONTATO1, "
                        "CONTATO2, CONTATO3, INSMUNICIPAL, DTCADASTRO, OPTSIMPLE, DATA_ALT, "
                        "INSESTADUAL, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, NAO_ENVIA_EMAIL, "
                        "NAO_ENVIA_SMS, ID_PAIS, RG, ESTCIVIL, CONJUGE, CPF_CONJUGE, DTNASCCONJUGE, "
                        "DTCASAMENTO, PROFISSAO_CONJUGE, RG_CONJUGE, EXPEDICAO_RG_CONJUGE, "
                        "NACIONALIDADE_CONJUGE, ID_PLANO_CONTA, SEXO_CONJUGE) VALUES (0, :FANTASIA, "
                        ":RAZAO, :ENDERECO, :NUMERO, :COMPLEMENTO, :BAIRRO, :MUNICIPIO, :CEP, :UF, "
                        ":FONE, '', '', '', '', '', '', '', :CPF, :CNPJ, '', '', '', '', :HOJE, 'N', "
                        ":HOJE, :IE, :PESSOA, 0, 0, '', '', 1, '', '', '', '', :HOJE, :HOJE, '', '', "
                        "'', '', 0, 'Feminino') RETURNING ID"),
                    p)
            .toInt();
    } catch (const DatabaseError &e) {
        reportSqlError(QStringLiteral("Criar - Fornecedor"), e.message());
        return 0;
    }
}

// Works like ImportarFonrcedor, with the customer tied to the current company.
// ImportaCupomFiscalTucaNFe calls it inside its own transaction, on the same connection, and takes
// the 0 of a failed insert as the reason to stop.
int NFeImportData::ImportarCliente(const TEmit &Emit)
{
    UserFeedback::Busy wait;
    const int municipio = DMClient->SelecionaMunicipioIBGELocal(Emit.EnderEmit.cMun);
    try {
        SqlParams p = parametrosDoEmitente(Emit, municipio);
        // Customers belong to a company while suppliers are shared, so this key has to be the one
        // ClienteDoDocumento filters by, or the new row would not be found again.
        p[QStringLiteral("EMPRESA")] = DMClient->idEmpresa_DM;
        p[QStringLiteral("NOME")] = Emit.xFant.left(49);
        // The legal name is cut at 49 here and at 79 for a supplier, so the same issuer can be
        // stored with a shorter name as a customer.
        p[QStringLiteral("RAZAO")] = Emit.xNome.left(49);
        // DATA_ALT takes date and time here, while the supplier's row gets the day alone from
        // :HOJE.
        p[QStringLiteral("AGORA")] = QDateTime::currentDateTime();
        p[QStringLiteral("IE")] = p.value(QStringLiteral("IE")).toString().left(14);
        // The issuer's municipality is bound three times: for the main address and for the billing
        // and commercial ones, since the document gives a single address.
        return DMClient->connection()
            ->value(QStringLiteral(
                        "INSERT INTO CLIENTE (ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, RAZAO, "
                        "ENDERECO, ENDERECONUM, COMPLEMENTO, BAIRRO, ID_MUNICIPIO, CEP, UF, FONE1, "
                        "PF_PJ, CPF, CNPJ, IE, DTNASCIMENTO, ATIVO, DATA_ALT, ID_MUNICIPIO_COBR, "
                        "ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_PAIS, "
                        "ID_DESCONTO_VIP) VALUES (:EMPRESA, 0, 0, :NOME, :RAZAO, :ENDERECO, :NUMERO, "
                        ":COMPLEMENTO, :BAIRRO, :MUNICIPIO, :CEP, :UF, :FONE, :PESSOA, :CPF, :CNPJ, "
                        ":IE, :HOJE, 'S', :AGORA, :MUNICIPIO, :MUNICIPIO, 0, 0, 0, 1, 0) RETURNING ID"),
                    p)
            .toInt();
    } catch (const DatabaseError &e) {
        reportSqlError(QStringLiteral("Criar - Cliente"), e.message());
        return 0;
    }
}

// Classifies the number as CPF or CNPJ, searches the one matching column and returns the
// supplier's key, 0 meaning that none was found. Suppliers are searched across all companies.
int NFeImportData::FornecedorDoDocumento(const QString &sCNPJCPF)
{
    const DocumentoParte doc = documentoDoNumero(sCNPJCPF);
    // A number that gives neither document ends here; otherwise the query would compare against a
    // blank and could pick a supplier registered without one.
    if (doc.cpf.isEmpty() && doc.cnpj.isEmpty())
        return 0;
    // The column follows from which field is filled, and the value bound below is chosen by the
    // same test, so column and value cannot get out of step.
    const QString coluna = doc.cpf.isEmpty() ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
    // The column name goes in through arg() because SQL cannot bind an identifier; it is one of
    // two literals, and the number itself is bound. Where several rows share the document, the
    // lowest ID wins, so repeated imports settle on the same supplier.
    return DMClient->connection()
        ->value(QStringLiteral("SELECT FIRST 1 ID FROM FORNECEDOR WHERE %1 = :pa0 ORDER BY ID")
                    .arg(coluna),
                {doc.cpf.isEmpty() ? doc.cnpj : doc.cpf})
        .toInt();
}

// The same search as FornecedorDoDocumento, limited to the current company: an issuer that is a
// customer of another company gives 0 here and gets a row of its own.
int NFeImportData::ClienteDoDocumento(const QString &sCNPJCPF)
{
    const DocumentoParte doc = documentoDoNumero(sCNPJCPF);
    if (doc.cpf.isEmpty() && doc.cnpj.isEmpty())
        return 0;
    const QString coluna = doc.cpf.isEmpty() ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
    // The values are positional: :pa0 is the company and :pa1 the document, so the order of the
    // list has to follow the SQL.
    return DMClient->connection()
        ->value(QStringLiteral("SELECT FIRST 1 ID FROM CLIENTE WHERE ID_EMPRESA = :pa0 AND %1 = :pa1 "
                               "ORDER BY ID")
                    .arg(coluna),
                {DMClient->idEmpresa_DM, doc.cpf.isEmpty() ? doc.cnpj : doc.cpf})
        .toInt();
}

namespace {

// Amounts are bound to the SQL and shared among lines as doubles; this keeps the conversion short
// where dozens of fields are listed.
double v(const Currency &c)
{
    return c.toDouble();
}

// The issue date; today for a document without one, or with one on or before 01/01/1990.
QDate dataDoDocumento(const QDateTime &dEmi)
{
    // The limit itself is excluded: 01/01/1990 gives today, 02/01/1990 is kept. Validity is tested
    // first because an empty field yields an invalid date.
    const QDate d = dEmi.date();
    return d.isValid() && d > QDate(1990, 1, 1) ? d : QDate::currentDate();
}

// The moment the goods left, as the document gives it; a document without it (the field is
// optional) takes the moment of its issue, since the nota's column wants a time.
QTime horaDoDocumento(const TIde &ide)
{
    // The fields are tried from the most exact to the least, and the first valid one decides. With
    // no departure fields and an issue at 14:30, the result is 14:30.
    if (ide.hSaiEnt.isValid())
        return ide.hSaiEnt.time();
    // Only validity is tested, not the time itself, so a departure date whose time part is
    // midnight gives 00:00 and the issue time is not consulted.
    if (ide.dSaiEnt.isValid())
        return ide.dSaiEnt.time();
    if (ide.dEmi.isValid())
        return ide.dEmi.time();
    // Reached when the document has no usable moment at all; the column still gets a valid time.
    return QTime::currentTime();
}

// Ends the run after telling the user why; the wait window goes first.
[[noreturn]] void abandona(MessageWindow &janela, const QString &texto)
{
    // Callers rely on control not coming back: fornecedorDaNota returns its id, and the import
    // loops use a product key, without testing again after this call. Whatever replaces
    // abortSilently has to leave the function too.
    janela.close();
    UserFeedback::warning(texto);
    abortSilently();
}

// A document addressed to another company goes on only when the user says so.
void confirmaDestinatario(TDMClient &dm, MessageWindow &janela, const TNFe &nfe)
{
    // Formatted for the question shown to the user; the comparison further down strips both
    // numbers to digits again, so formatting cannot cause a difference.
    const QString destinatario = FormataCNPJ(nfe.Dest.CNPJCPF);
    const QString empresa =
        dm.connection()
            ->value(QStringLiteral("SELECT CNPJ FROM EMPRESA WHERE ID = :pa0"), {dm.idEmpresa_DM})
            .toString()
            .trimmed();
    // A company registered without a CNPJ never counts as a match, even when the document's
    // recipient is blank too; the user is asked in that case.
    if (!Format::onlyDigits(empresa).isEmpty()
        && Format::onlyDigits(destinatario) == Format::onlyDigits(empresa))
        return;
    // Closed before the question so that the wait window does not stand in front of it. Answering
    // yes returns normally and the import goes on.
    janela.close();
    if (!UserFeedback::confirm(QStringLiteral("O CNPJ do destinatário do XML da NF-e (")
                               + destinatario
                               + QStringLiteral(") é diferente do CNPJ da empresa atual (")
                               + empresa + QStringLiteral("). Deseja continuar?")))
        abortSilently();
}

// The supplier of an entry nota: the one the user chose for the file, else the one of the
// issuer's document. A supplier without a CNPJ or a CPF is never taken: it would let any file
// land on whatever row was registered without a document.
int fornecedorDaNota(TDMClient &dm, MessageWindow &janela, int escolhido, const TNFe &nfe)
{
    // 0 stands for no acceptable supplier; both branches leave it so when they fail, and the
    // single test at the end handles both.
    int id = 0;
    if (escolhido > 0) {
        // The chosen row is read again instead of taking the key as given, because its document
        // numbers decide whether it may be used.
        QSqlQuery q = dm.connection()->query(
            QStringLiteral("SELECT ID, CNPJ, CPF FROM FORNECEDOR WHERE ID = :pa0"), {escolhido});
        // Either number is enough, and only digits count: a CNPJ column holding nothing but mask
        // characters is treated as empty.
        if (q.next()
            && (!Format::onlyDigits(q.value(1).toString()).isEmpty()
                || !Format::onlyDigits(q.value(2).toString()).isEmpty()))
            id = q.value(0).toInt();
    } else {
        // Only for a file without a chosen supplier. A choice that fails the test above does not
        // fall back to this search; the run ends instead.
        id = nfeImportData().FornecedorDoDocumento(nfe.Emit.CNPJCPF);
    }
    if (id == 0)
        abandona(janela, QStringLiteral("Fornecedor não encontrado! O processo será abortado"));
    return id;
}

// The product of a supplier reference under the brand, among the selected company's.
// The company's product whose barcode is the item's GTIN (its commercial one, then its
// taxable unit's); 0 when the item has none ("SEM GTIN") or no product carries it.
int produtoDoGtin(TDMClient &dm, const TProd &prod)
{
    // The commercial code is tried first, and the taxable unit's only when the first is unusable
    // or matches no product of the company.
    for (const QString &codigo : {prod.cEAN.trimmed(), prod.cEANTrib.trimmed()}) {
        // Looking at the first character is enough to tell a code from a text such as "SEM GTIN";
        // the emptiness test comes first because at(0) needs a character.
        if (codigo.isEmpty() || !codigo.at(0).isDigit())
            continue;
        ProductsData &produtos = productsData();
        // The condition is appended SQL with its values bound by position. The rows found are left
        // in cdsConsProduto, so the key has to be read before another search is made through the
        // same module.
        if (produtos.LocalizaProdutoEmpresa(QStringLiteral(" and p.CODBAR = :pa0 and pe.id_empresa = :pa1 "),
                                            {codigo, dm.idEmpresa_DM})) {
            // When several products carry the barcode, the first row of the result is the one
            // taken.
            produtos.cdsConsProduto->first();
            return produtos.cdsConsProduto->fieldByName(QStringLiteral("ID"))->asInteger();
        }
    }
    return 0;
}

// Finds the product by the manufacturer's reference. The brand is part of the condition because
// two manufacturers can use the same reference; with another brand key the same text gives another
// product or 0.
int produtoDaReferencia(TDMClient &dm, const QString &referencia, int nIdProdMarca)
{
    ProductsData &produtos = productsData();
    if (!produtos.LocalizaProdutoEmpresa(QStringLiteral(" and p.REFFABRICANTE = :pa0 "
                                                        " and p.id_produto_marca = :pa1 "
                                                        " and pe.id_empresa = :pa2 "),
                                         {referencia, nIdProdMarca, dm.idEmpresa_DM}))
        return 0;
    // As with the barcode search, the answer is read straight from the shared dataset and its
    // first row decides.
    produtos.cdsConsProduto->first();
    return produtos.cdsConsProduto->fieldByName(QStringLiteral("ID"))->asInteger();
}

// One de-para row: a catalogue product standing for part of a document item.
struct DePara
{
    // Searched as the manufacturer's reference under the import's brand, in place of the
    // supplier's product code.
    QString referencia;
    // Quantity and unit price are those of the catalogue product, not of the document's item;
    // their product is the line's total and also its weight when taxes are shared.
    double quantidade = 0;
    double unitario = 0;
};

// The de-para rows by item position, in the dataset's order, whatever filter the screen left.
QMap<int, QList<DePara>> linhasDePara(ClientDataSet *ds)
{
    // Keyed by the item's position counted from 1, as the import loop counts it. Items without
    // rows have no key, which the loop reads as an empty list.
    QMap<int, QList<DePara>> out;
    // A closed dataset means that no links were made: the empty map lets every item stand for
    // itself.
    if (!ds->active())
        return out;
    const QString filtro = ds->filter();
    const bool filtrado = ds->filtered();
    // Rows hidden by the screen's filter would otherwise be missing from the nota without notice,
    // so filtering is off during the reading and both its text and its state are put back
    // afterwards.
    ds->setFiltered(false);
    for (ds->first(); !ds->eof(); ds->next())
        out[ds->fieldByName(QStringLiteral("Id"))->asInteger()].append(
            {ds->fieldByName(QStringLiteral("cRefFabrDePara"))->asString(),
             ds->fieldByName(QStringLiteral("uQuantDePara"))->asFloat(),
             ds->fieldByName(QStringLiteral("uValorUnitDePara"))->asFloat()});
    // The text goes back before the switch, so filtering resumes with the condition the screen
    // had.
    ds->setFilter(filtro);
    ds->setFiltered(filtrado);
    return out;
}

// The values of a document item that its lines share.
enum Partilhado {
    // These are indexes into LinhaNota::partes and into the list of values in linhasDoItem, where
    // PIS is 3 and IPI is 5. A new entry has to take the same place in both lists, and
    // QtdePartilhados has to stay last because it is the arrays' size.
    Desconto, BaseICMS, ICMS, PIS, COFINS, IPI, ISSQN, ICMSST, BaseII, Aduaneiras, IOF, II, Outro,
    QtdePartilhados
};

// One row of NOTAFISCAL_ITEM before it is written. linhasDoItem fills everything except idProduto,
// which stays 0 until the import loop has found the product; inserirLinha expects it resolved.
struct LinhaNota
{
    int idProduto = 0;
    QString referencia;
    double quantidade = 0;
    double unitario = 0;
    double total = 0;
    // Money amounts already cut down to this line's share, not rates; the rates are read from the
    // document's item when the line is written.
    double partes[QtdePartilhados] = {};
};

// The nota lines of a document item: the item itself, or one line per de-para row, among
// which the item's discount, taxes and import values are shared in proportion to the lines'
// totals, so that the nota's lines add up to the document.
QList<LinhaNota> linhasDoItem(const TDetCollectionItem &det, const QList<DePara> &dePara)
{
    const TProd &prod = det.Prod;
    const TImposto &imp = det.Imposto;
    // The order is that of Partilhado, position by position. Swapping two entries would still
    // compile and would store one tax under another's column.
    const double valores[QtdePartilhados] = {
        v(prod.vDesc), v(imp.ICMS.vBC), v(imp.ICMS.vICMS), v(imp.PIS.vPIS), v(imp.COFINS.vCOFINS),
        v(imp.IPI.vIPI), v(imp.ISSQN.vISSQN), v(imp.ICMS.vICMSST), v(imp.II.vBc),
        v(imp.II.vDespAdu), v(imp.II.vIOF), v(imp.II.vII), v(prod.vOutro)};
    QList<LinhaNota> linhas;
    // Without de-para rows the item becomes one line that takes its values whole. The total is the
    // document's own vProd rather than quantity times price, so the issuer's rounding is kept.
    if (dePara.isEmpty()) {
        LinhaNota l;
        l.referencia = prod.cProd;
        l.quantidade = v(prod.qCom);
        l.unitario = prod.vUnCom;
        l.total = v(prod.vProd);
        std::copy(std::begin(valores), std::end(valores), std::begin(l.partes));
        return {l};
    }
    // One weight per line, in the lines' order; the parts that come back are matched to lines by
    // index.
    QVector<double> pesos;
    for (const DePara &d : dePara) {
        LinhaNota l;
        l.referencia = d.referencia;
        l.quantidade = d.quantidade;
        l.unitario = d.unitario;
        // The de-para rows give no total, so it is worked out here. Rows of 2 at 30 and 1 at 40
        // give 60 and 40, the weights for sharing.
        l.total = d.quantidade * d.unitario;
        linhas << l;
        pesos << l.total;
    }
    // Each value is shared on its own with the same weights. With weights 60 and 40, a discount of
    // 10 becomes 6 and 4, and an IPI of 5 becomes 3 and 2.
    for (int k = 0; k < QtdePartilhados; ++k) {
        const QVector<double> partes = rateia(valores[k], pesos);
        for (int j = 0; j < linhas.size(); ++j)
            linhas[j].partes[k] = partes[j];
    }
    return linhas;
}

// The entry nota's header from the document's totals; its new key.
int inserirNota(SqlConnection &c, const TNFe &nfe, int empresa, int fornecedor, int usuario,
                const QString &frete)
{
    // The header's import values are added up from the items, while its other amounts come from
    // the document's total group. A domestic item adds nothing.
    double baseII = 0, aduaneiras = 0, iof = 0, ii = 0;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TII &item = nfe.Det.Items(i).Imposto.II;
        baseII += v(item.vBc);
        aduaneiras += v(item.vDespAdu);
        iof += v(item.vIOF);
        ii += v(item.vII);
    }
    // These totals are copied as declared and not recomputed from the lines.
    const TICMSTot &tot = nfe.Total.ICMSTot;
    SqlParams h;
    // The header's CFOP, set further down, is taken from the first item alone, though each line
    // converts its own; a document without items leaves it null.
    h[QStringLiteral("EMPRESA")] = empresa;
    h[QStringLiteral("FORNECEDOR")] = fornecedor;
    // The company enters the goods under the entry CFOP of the supplier's operation.
    h[QStringLiteral("CFOP")] =
        nfe.Det.Count() > 0
            ? RegrasTributarias::CfopDeEntrada(FormataCFOP(nfe.Det.Items(0).Prod.CFOP))
            : QString();
    h[QStringLiteral("USUARIO")] = usuario;
    // Number and series pass through the same functions as in the duplicate check made before this
    // call. If the two sides converted differently, the check would search for a nota that is
    // never stored in that form.
    h[QStringLiteral("NUMERO")] = numeroNota(nfe.Ide.nNF);
    h[QStringLiteral("SERIE")] = serieNota(nfe.Ide.serie);
    h[QStringLiteral("EMISSAO")] = dataDoDocumento(nfe.Ide.dEmi);
    // Bound to the entry date and to DATA_ALT: goods are entered on the day of the import,
    // whatever the issue date is.
    h[QStringLiteral("HOJE")] = QDate::currentDate();
    h[QStringLiteral("HORA")] = horaDoDocumento(nfe.Ide);
    h[QStringLiteral("PRODUTOS")] = v(tot.vProd);
    h[QStringLiteral("TOTAL")] = v(tot.vNF);
    h[QStringLiteral("DESCONTO")] = v(tot.vDesc);
    h[QStringLiteral("TAXADESC")] = taxa(v(tot.vDesc), v(tot.vNF));
    h[QStringLiteral("BCICMS")] = v(tot.vBC);
    h[QStringLiteral("ICMS")] = v(tot.vICMS);
    h[QStringLiteral("BCST")] = v(tot.vBCST);
    h[QStringLiteral("ST")] = v(tot.vST);
    h[QStringLiteral("IPI")] = v(tot.vIPI);
    h[QStringLiteral("PIS")] = v(tot.vPIS);
    h[QStringLiteral("COFINS")] = v(tot.vCOFINS);
    h[QStringLiteral("FRETE")] = v(tot.vFrete);
    h[QStringLiteral("SEGURO")] = v(tot.vSeg);
    h[QStringLiteral("OUTRAS")] = v(tot.vOutro);
    // Already translated by the caller, which carries the code from one document to the next.
    h[QStringLiteral("PORCONTA")] = frete;
    h[QStringLiteral("ANTT")] = nfe.Transp.veicTransp.RNTC;
    h[QStringLiteral("PLACA")] = nfe.Transp.veicTransp.placa;
    // Equals the number of rows inserirDuplicatas writes for this nota, as both count the same
    // collection; 0 when the document has no instalments.
    h[QStringLiteral("FATURAS")] = nfe.Cobr.Dup.Count();
    h[QStringLiteral("BASEII")] = baseII;
    h[QStringLiteral("ADUANEIRAS")] = aduaneiras;
    h[QStringLiteral("IOF")] = iof;
    h[QStringLiteral("II")] = ii;
    UserFeedback::Busy wait;
    // The header goes in first because lines, declarations and instalments all carry the key
    // returned here. The carrier and the volumes are fixed values in the SQL, while the vehicle's
    // plate and RNTC come from the document.
    return c.value(QStringLiteral(
                       "INSERT INTO NOTAFISCAL (ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                       "ID_TRANSPORTADORA, ID_USUARIO, ID_ECF, NUMERO, SERIE, STATUS_NOTA, "
                       "CANCELADA, TIPO_OPERACAO, TIPO_NOTA, INDICADOR_FORMA_PAGAMENTO, "
                       "CODIGO_MODELO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, "
                       "DATA_ALT, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, VALOR_DESCONTO, "
                       "TAXA_DESCONTO, DESCONTO_ITENS, VALOR_ACRESCIMO, TAXA_ACRESCIMO, "
                       "ACRESCIMO_ITENS, BASE_CALC_ICMS, VALOR_ICMS, BASE_CALC_ICMS_ST, "
                       "VALOR_ICMS_ST, VALOR_IPI, VALOR_PIS, VALOR_COFINS, VALOR_FRETE, "
                       "VALOR_SEGURO, OUTRAS_DESPESAS_ACESSORIAS, FRETE_POR_CONTA, CODIGO_ANTT, "
                       "PLACA_VEICULO, VOLUME_QUANTIDADE, VOLUME_PESO_BRUTO, VOLUME_PESO_LIQUIDO, "
                       "VOLUME_ESPECIE, VOLUME_MARCA, VOLUME_NUMERACAO, QUANTIDADE_FATURA, "
                       "XMLNFEGERADO, XMLNFEENVIADO, REGIME_SIMPLES, TOTAL_BASE_IMPOSTO_IMPORT, "
                       "TOTAL_ADUANEIRAS, TOTAL_IOF_IMPOSTO_IMPORT, TOTAL_IMPOSTO_IMPORT) VALUES "
                       "(:EMPRESA, :FORNECEDOR, :CFOP, 1, :USUARIO, 0, :NUMERO, :SERIE, 'E', '', "
                       "'E', '1', 0, '', :EMISSAO, :HOJE, :HORA, :HOJE, :PRODUTOS, :TOTAL, "
                       ":DESCONTO, :TAXADESC, 0, 0, 0, 0, :BCICMS, :ICMS, :BCST, :ST, :IPI, :PIS, "
                       ":COFINS, :FRETE, :SEGURO, :OUTRAS, :PORCONTA, :ANTT, :PLACA, 0, 0, 0, '', "
                       "'', '', :FATURAS, 'N', 'N', '', :BASEII, :ADUANEIRAS, :IOF, :II) "
                       "RETURNING ID"),
                   h)
        .toInt();
}

// One nota line: the line's product, quantity and values, the item's rates and codes.
void inserirLinha(SqlConnection &c, int idNota, int linha, int posicao, const LinhaNota &l,
                  const TDetCollectionItem &det)
{
    // Amounts come from the line's shares and rates from the document's item. The two stay
    // consistent because a base and its tax are shared with the same weights, so their ratio is
    // the same on each line of the item.
    const TProd &prod = det.Prod;
    const TImposto &imp = det.Imposto;
    SqlParams p;
    p[QStringLiteral("NOTA")] = idNota;
    // The line's number within the nota, supplied by the caller and not generated; declarations
    // refer to the line by this number together with the nota's key.
    p[QStringLiteral("ID")] = linha;
    p[QStringLiteral("PRODUTO")] = l.idProduto;
    p[QStringLiteral("CFOP")] = RegrasTributarias::CfopDeEntrada(FormataCFOP(prod.CFOP));
    p[QStringLiteral("QTDE")] = l.quantidade;
    // Bound twice in the SQL, as the unit price and as PRECO_CUSTO.
    p[QStringLiteral("UNIT")] = l.unitario;
    p[QStringLiteral("TOTAL")] = l.total;
    // Worked out from the whole item and valid for each of its lines: a discount of 10 on 100,
    // split as 6 on 60 and 4 on 40, keeps the same proportion.
    p[QStringLiteral("TAXADESC")] = taxa(v(prod.vDesc), v(prod.vProd));
    p[QStringLiteral("DESCONTO")] = l.partes[Desconto];
    p[QStringLiteral("BCICMS")] = l.partes[BaseICMS];
    p[QStringLiteral("PICMS")] = v(imp.ICMS.pICMS);
    p[QStringLiteral("ICMS")] = l.partes[ICMS];
    p[QStringLiteral("PPIS")] = v(imp.PIS.pPIS);
    p[QStringLiteral("PIS")] = l.partes[PIS];
    p[QStringLiteral("PCOFINS")] = v(imp.COFINS.pCOFINS);
    p[QStringLiteral("COFINS")] = l.partes[COFINS];
    p[QStringLiteral("PIPI")] = v(imp.IPI.pIPI);
    p[QStringLiteral("IPI")] = l.partes[IPI];
    p[QStringLiteral("PISSQN")] = v(imp.ISSQN.vAliq);
    p[QStringLiteral("ISSQN")] = l.partes[ISSQN];
    p[QStringLiteral("PST")] = v(imp.ICMS.pICMSST);
    p[QStringLiteral("ST")] = l.partes[ICMSST];
    p[QStringLiteral("CST")] = codigoCST(imp.ICMS);
    p[QStringLiteral("NCM")] = prod.NCM;
    p[QStringLiteral("REDBC")] = v(imp.ICMS.pRedBC);
    // Built from the item's position, not from the line's number. The import loop calls
    // relacionador with the same arguments for the item's last line, so its declarations carry the
    // same code as this row.
    p[QStringLiteral("RELACIONADOR")] = relacionador(posicao, idNota, l.idProduto);
    p[QStringLiteral("BASEII")] = l.partes[BaseII];
    p[QStringLiteral("ADUANEIRAS")] = l.partes[Aduaneiras];
    p[QStringLiteral("IOF")] = l.partes[IOF];
    p[QStringLiteral("II")] = l.partes[II];
    p[QStringLiteral("OUTRO")] = l.partes[Outro];
    c.execute(QStringLiteral(
                  "INSERT INTO NOTAFISCAL_ITEM (ID_NOTAFISCAL, ID, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                  "VALOR_UNITARIO, VALOR_TOTAL, PRECO_CUSTO, TAXA_DESCONTO, VALOR_DESCONTO, "
                  "TAXA_ACRESCIMO, VALOR_ACRESCIMO, BASE_ICMS, TAXA_ICMS, VALOR_ICMS, TAXA_PIS, "
                  "VALOR_PIS, TAXA_COFINS, VALOR_COFINS, TAXA_IPI, VALOR_IPI, TAXA_ISSQN, "
                  "VALOR_ISSQN, TAXA_ICMS_ST, VALOR_ICMS_ST, CST, NCM, VALOR_RATEIO, "
                  "RED_BASE_CALC_ICMS, RELACIONADOR_DI, BASE_IMPOSTO_IMPORT, VALOR_ADUANEIRAS, "
                  "VALOR_IOF_IMPOSTO_IMPORT, VALOR_IMPOSTO_IMPORT, VALOR_OUTRO) VALUES (:NOTA, :ID, "
                  ":PRODUTO, :CFOP, :QTDE, :UNIT, :TOTAL, :UNIT, :TAXADESC, :DESCONTO, 0, 0, "
                  ":BCICMS, :PICMS, :ICMS, :PPIS, :PIS, :PCOFINS, :COFINS, :PIPI, :IPI, :PISSQN, "
                  ":ISSQN, :PST, :ST, :CST, :NCM, 0, :REDBC, :RELACIONADOR, :BASEII, :ADUANEIRAS, "
                  ":IOF, :II, :OUTRO)"),
              p);
}

// A missing date becomes a null that still has the date type, so the column is stored as NULL
// instead of receiving an invalid date.
QVariant dataOuNula(const QDateTime &d)
{
    return d.isValid() ? QVariant(d.date()) : QVariant(QMetaType(QMetaType::QDate));
}

// The item's import declarations, each with its own additions. They belong to the item's
// last line: their key points at that line and the link code at its product.
void inserirDeclaracoes(SqlConnection &c, MessageWindow &janela, int idNota, int linha,
                        int idProduto, const QString &vinculo, const TProd &prod)
{
    const QString aguarde = QStringLiteral("Aguarde...Atualizando Item...") + prod.cEAN;
    // An item without declarations passes straight through; the caller does not have to test for
    // imported goods.
    for (int d = 0; d < prod.DI.Count(); ++d) {
        const TDICollectionItem &di = prod.DI.Items(d);
        SqlParams p;
        // Line number and nota key together point at the row inserirLinha has just written, so
        // that insert has to come first.
        p[QStringLiteral("ITEM")] = linha;
        p[QStringLiteral("NOTA")] = idNota;
        p[QStringLiteral("PRODUTO")] = idProduto;
        p[QStringLiteral("NUMDI")] = di.nDi;
        // Registration and clearance dates may be absent, and both are then stored as NULL.
        p[QStringLiteral("REGISTRO")] = dataOuNula(di.dDi);
        p[QStringLiteral("EXPORTADOR")] = di.cExportador;
        p[QStringLiteral("UF")] = di.UFDesemb;
        p[QStringLiteral("LOCAL")] = di.xLocDesemb;
        p[QStringLiteral("DESEMBARACO")] = dataOuNula(di.dDesemb);
        // The layout numbers the route and the intermediation from 1.
        p[QStringLiteral("VIA")] = int(di.tpViaTransp) + 1;
        p[QStringLiteral("AFRMM")] = v(di.vAFRMM);
        p[QStringLiteral("INTERMEDIO")] = int(di.tpIntermedio) + 1;
        p[QStringLiteral("CNPJ")] = di.CNPJ;
        p[QStringLiteral("UFTERCEIRO")] = di.UFTerceiro;
        p[QStringLiteral("RELACIONADOR")] = vinculo;
        // The declaration is written before its additions because each of them needs this key as
        // ID_DI.
        const int idDI =
            c.value(QStringLiteral("INSERT INTO NOTAFISCAL_ITEM_DI (ID_NOTAFISCAL_ITEM, ID_NOTAFISCAL, "
                                   "ID_PRODUTO, NUM_DI, DATA_REGISTRO, COD_EXPORTADOR, UF_DESEMBARACO, "
                                   "LOCAL_DESEMBARACO, DATA_DESEMBARACO, VIA_TRANSP, VALOR_AFRMM, "
                                   "INTERMEDIO, CNPJ_ADIQUIRINTE, UF_TERCEIRO, RELACIONADOR) VALUES "
                                   "(:ITEM, :NOTA, :PRODUTO, :NUMDI, :REGISTRO, :EXPORTADOR, :UF, "
                                   ":LOCAL, :DESEMBARACO, :VIA, :AFRMM, :INTERMEDIO, :CNPJ, "
                                   ":UFTERCEIRO, :RELACIONADOR) RETURNING ID"),
                    p)
                .toInt();
        janela.setText(aguarde);
        for (int a = 0; a < di.adi.Count(); ++a) {
            const TAdiCollectionItem &adi = di.adi.Items(a);
            // The link code is repeated on each addition, so an addition can be reached from the
            // nota's line by the code as well as from its declaration by ID_DI.
            c.execute(QStringLiteral("INSERT INTO NF_ITEM_DI_ADICAO (ID_DI, RELACIONADOR, NUM_ADICAO, "
                                     "SEQ_ADICAO, DESCONTO, DRAWBACK, COD_FABRICANTE) VALUES (:pa0, "
                                     ":pa1, :pa2, :pa3, :pa4, :pa5, :pa6)"),
                      QVariantList{idDI, vinculo, adi.nAdicao, adi.nSeqAdi, v(adi.vDescDI), adi.nDraw,
                                   adi.cFabricante});
            janela.setText(aguarde);
        }
    }
}

// An item no product was found for: what was looked for and where each is set.
QString ItemNaoCadastrado(const QString &gtin, const QString &referencia)
{
    // Both texts are given to one arg() call, which replaces the two markers in a single pass: a
    // reference that itself contains "%1" is shown as it is and not filled in.
    return QStringLiteral("Item não cadastrado! Código de Barras EAN: %1\r"
                          "Nenhum produto da empresa tem esse código de barras nem a Ref. do "
                          "Fabricante \"%2\" da marca escolhida. Informe o código em \"Código de "
                          "Barra\" ou a referência em \"Ref. Fabricante\" do cadastro do produto, "
                          "ou ligue o item a um produto pelo \"De - Para\" da aba \"Itens XML/TXT\".")
        .arg(gtin.trimmed(), referencia.trimmed());
}

// The instalments of the document as it came: each payable of the entry takes its number,
// date and value.
void inserirDuplicatas(SqlConnection &c, int idNota, const TNFe &nfe)
{
    for (int i = 0; i < nfe.Cobr.Dup.Count(); ++i) {
        const TDupCollectionItem &d = nfe.Cobr.Dup.Items(i);
        // The sequence counts from 1 in the document's order. The number is trimmed and cut to 60
        // characters, and an instalment without a due date is kept with a NULL one.
        c.execute(QStringLiteral("INSERT INTO NOTAFISCAL_DUPLICATA (ID_NOTAFISCAL, SEQUENCIA, NUMERO, "
                                 "VENCIMENTO, VALOR) VALUES (:pa0, :pa1, :pa2, :pa3, :pa4)"),
                  QVariantList{idNota, i + 1, d.nDup.trimmed().left(60), dataOuNula(d.dVenc), v(d.vDup)});
    }
}

// The purchase order the supplier's nota answers (the order's number the supplier wrote in
// the document, for the whole of it or for an item): what the nota delivers of each of its
// products is entered on the order's lines, and the order is settled once nothing is left to
// receive, so that it is never exported to a second entry of the same goods.
void saldarPedido(SqlConnection &c, int idNota, int idFornecedor, const TNFe &nfe)
{
    // The number for the whole document is preferred; the loop runs only while it is blank and
    // stops at the first item that gives one. One order is settled per document.
    QString numero = nfe.compra.xPed.trimmed();
    for (int i = 0; numero.isEmpty() && i < nfe.Det.Count(); ++i)
        numero = nfe.Det.Items(i).Prod.xPed.trimmed();
    bool ok = false;
    // Letters and signs around the number are ignored: "PC-0123" gives 123. A text without digits,
    // or with more than an int holds, sets ok to false.
    const int pedido = Format::onlyDigits(numero).toInt(&ok);
    // The supplier wrote this number freely, so it counts only when it names an open order of that
    // same supplier; a null SALDADO is taken as open. Otherwise the orders are left untouched and
    // the nota is still imported.
    if (!ok || pedido <= 0
        || !c.exists(QStringLiteral("SELECT 1 FROM PEDIDO_COMPRA WHERE ID = :pa0 AND ID_FORNECEDOR = :pa1 "
                                    "AND COALESCE(SALDADO, 'N') <> 'S'"),
                     {pedido, idFornecedor}))
        return;
    // The order's lines are locked before they are read: an export of the same order from
    // another workstation waits here and then sees what this entry took.
    c.execute(QStringLiteral("UPDATE PEDIDO_COMPRA_ITEM SET QUANTIDADE_EXPORTADA = "
                             "COALESCE(QUANTIDADE_EXPORTADA, 0) WHERE ID_PEDIDO_COMPRA = :pa0"),
              {pedido});
    // Read back from the nota's rows, so the lines must have been inserted already. Grouping by
    // product makes two lines of the same product one delivered quantity.
    QSqlQuery entregue = c.query(QStringLiteral("SELECT ID_PRODUTO, SUM(QUANTIDADE) FROM NOTAFISCAL_ITEM "
                                                "WHERE ID_NOTAFISCAL = :pa0 GROUP BY ID_PRODUTO"),
                                 {idNota});
    while (entregue.next()) {
        // In the product's base units; the order counts in its lines' units.
        double resto = entregue.value(1).toDouble();
        // The order may hold a product on several lines, and they are filled in the order they
        // were entered. A line whose unit is missing or has a zero multiplier counts as 1, which
        // also keeps the division below from dividing by zero.
        QSqlQuery l = c.query(QStringLiteral("SELECT I.ID, I.QUANTIDADE, COALESCE(I.QUANTIDADE_EXPORTADA, 0), "
                                             "COALESCE(NULLIF(U.MULTIPLICADOR, 0), 1) FROM PEDIDO_COMPRA_ITEM I "
                                             "LEFT JOIN UNIDADEMEDIDA U ON U.ID = I.ID_UNIDADE_MEDIDA "
                                             "WHERE I.ID_PEDIDO_COMPRA = :pa0 AND I.ID_PRODUTO = :pa1 "
                                             "ORDER BY I.ID"),
                              {pedido, entregue.value(0)});
        // With 30 base units delivered and lines of 2 and 5 boxes of 12, the first takes 2 boxes,
        // leaving 6 units, and the second takes 0.5. The small limit keeps a rounding remainder of
        // the doubles from touching a further line.
        while (resto > 0.0000005 && l.next()) {
            const double quantidade = l.value(1).toDouble();
            const double antes = l.value(2).toDouble();
            const double multiplicador = l.value(3).toDouble();
            // Compared in the order line's unit: what is still open on the line against what is
            // left of the delivery, so a line is never filled beyond its quantity.
            const double toma = std::min(quantidade - antes, resto / multiplicador);
            // A line that was already filled, or overfilled, is passed over without lowering what
            // it holds.
            if (toma <= 0)
                continue;
            const double depois = antes + toma;
            // Both the exported and the delivered quantity are set to the new running total, which
            // includes earlier deliveries; the balance is held at 0 or above.
            c.execute(QStringLiteral("UPDATE PEDIDO_COMPRA_ITEM SET QUANTIDADE_EXPORTADA = :pa0, "
                                     "QUANTIDADE_ENTREGUE = :pa0, SALDO_RECEBER = :pa1 WHERE ID = :pa2 "
                                     "AND ID_PEDIDO_COMPRA = :pa3"),
                      {depois, std::max(0.0, quantidade - depois), l.value(0), pedido});
            // Converted back to base units, since the next line may use another unit. Whatever
            // remains after the last line exceeds the order and is not entered on it.
            resto -= toma * multiplicador;
        }
    }
    // All lines of the order are examined, including products this nota did not bring: one line
    // still short leaves it at 'N'. The nota's key is recorded in either case, and differences up
    // to 0.000001 count as delivered.
    c.execute(QStringLiteral("UPDATE PEDIDO_COMPRA SET ID_NOTAFISCAL_EXPORTADO = :pa0, SALDADO = CASE "
                             "WHEN EXISTS (SELECT 1 FROM PEDIDO_COMPRA_ITEM I WHERE I.ID_PEDIDO_COMPRA = "
                             "PEDIDO_COMPRA.ID AND I.QUANTIDADE - COALESCE(I.QUANTIDADE_EXPORTADA, 0) > 0.000001) "
                             "THEN 'N' ELSE 'S' END WHERE ID = :pa1"),
              {idNota, pedido});
}

} // namespace

// Writes each loaded document as an entry nota: recipient, supplier and duplicate checks first,
// then header, lines with their declarations, instalments and the purchase order. All documents
// share one transaction, committed after the last. The result is the key of the last nota, or 0
// when nothing was loaded or an error was reported.
int NFeImportData::ImportaNotaFiscalTucaNFe(TTucaNFe &TucaNFe, int nIdProdMarca,
                                            int nIdFornecedor)
{
    if (TucaNFe.NotasFiscais().Count() == 0)
        return 0;
    MessageWindow janela(QStringLiteral("Selecionando Produtos Korva.."), 14);
    const QString aguarde = QStringLiteral("Aguarde...Atualizando Item...");
    // Declared outside the try because the message and the result after the commit use it; each
    // document overwrites it.
    int idNota = 0;
    try {
        // Opened on the connection that every insert below uses, so a document that fails late
        // does not leave the earlier ones committed.
        SqlTransaction tx(*DMClient->connection());
        // Read once into memory before the loop. The dataset itself is emptied only after the
        // commit, so a failed import leaves the user's links in place for another attempt.
        const QMap<int, QList<DePara>> dePara = linhasDePara(invoicingData().cdsItemDePara);
        const int usuario = FormSession::loggedUser().id;
        TNotasFiscais &notas = TucaNFe.NotasFiscais();
        // Lives outside the loop because codigoFrete is given the previous document's code along
        // with the current freight mode; the first document starts from an empty one.
        QString frete;
        for (int n = 0; n < notas.Count(); ++n) {
            const TNFe &nfe = notas.Items(n).NFe();
            // Asked for each document and before anything of it is written.
            confirmaDestinatario(*DMClient, janela, nfe);
            const int idFornecedor = fornecedorDaNota(*DMClient, janela, nIdFornecedor, nfe);
            // The supplier is part of what identifies a nota, so this check can only follow the
            // search above. A refusal ends the whole run, not just this document.
            if (!invoicingData().VerificaNotaFiscalFornecedorNumeroSerieSemCompara(
                    idFornecedor, numeroNota(nfe.Ide.nNF), serieNota(nfe.Ide.serie),
                    QStringLiteral("E")))
                abortSilently();
            frete = codigoFrete(nfe.Transp.modFrete, frete);
            idNota = inserirNota(*DMClient->connection(), nfe, DMClient->idEmpresa_DM, idFornecedor,
                                 usuario, frete);

            // Lines are numbered within their nota, as the nota screen numbers them.
            int linha = 0;
            for (int i = 0; i < nfe.Det.Count(); ++i) {
                const int posicao = i + 1;
                const TDetCollectionItem &det = nfe.Det.Items(i);
                // A position without rows gives an empty list, and the item then becomes a single
                // line.
                const QList<DePara> deParaItem = dePara.value(posicao);
                int ultimoProduto = 0;
                for (LinhaNota &l : linhasDoItem(det, deParaItem)) {
                    // An item of its own is our product by its GTIN before the supplier's code.
                    l.idProduto = deParaItem.isEmpty() ? produtoDoGtin(*DMClient, det.Prod) : 0;
                    // For a de-para row this is the only search, since the document's GTIN names
                    // the whole item and not the product standing for a part of it.
                    if (l.idProduto == 0)
                        l.idProduto = produtoDaReferencia(*DMClient, l.referencia, nIdProdMarca);
                    // One unknown product stops the import before the commit, so no nota is stored
                    // with items missing.
                    if (l.idProduto == 0)
                        abandona(janela, ItemNaoCadastrado(det.Prod.cEAN, l.referencia));
                    // Incremented before use, so the first line is 1 and, after the inner loop,
                    // linha still holds the number of the item's last line.
                    inserirLinha(*DMClient->connection(), idNota, ++linha, posicao, l, det);
                    ultimoProduto = l.idProduto;
                    janela.setText(aguarde + (deParaItem.isEmpty() ? det.Prod.cEAN : l.referencia));
                }
                // Runs after the item's lines because it needs the last one's number and product;
                // the code passed equals the one inserirLinha stored on that line.
                inserirDeclaracoes(*DMClient->connection(), janela, idNota, linha, ultimoProduto,
                                   relacionador(posicao, idNota, ultimoProduto), det.Prod);
            }
            inserirDuplicatas(*DMClient->connection(), idNota, nfe);
            // Has to follow the lines, as the delivered quantities are summed from the rows of
            // this nota.
            saldarPedido(*DMClient->connection(), idNota, idFornecedor, nfe);
        }
        tx.commit();
    } catch (const std::exception &e) {
        // The window goes before the report, so the error is not hidden behind it.
        janela.close();
        reportSqlError(QStringLiteral("Inserir Nota Fiscal"), QString::fromUtf8(e.what()));
        return 0;
    }
    janela.close();
    // The links belong to the file just imported; left in place, their positions would be applied
    // to the items of the next one. Emptying is done only on an open dataset, closing in either
    // case.
    if (invoicingData().cdsItemDePara->active())
        invoicingData().cdsItemDePara->emptyDataSet();
    invoicingData().cdsItemDePara->close();
    // The number shown is the nota's key in the database, not the number printed on the document;
    // after several documents it is the last one's.
    UserFeedback::information(QStringLiteral("Nota Fiscal de Entrada gradava com sucesso Número: ")
                              + QString::number(idNota));
    return idNota;
}

namespace {

// The sale's header from the document's totals, under the key taken for it.
void inserirVenda(SqlConnection &c, const TNFe &nfe, int idCupom, int empresa, int cliente,
                  int usuario, const QString &frete, const QString &sTipoCupom)
{
    const TICMSTot &tot = nfe.Total.ICMSTot;
    // The key is reduced to digits before it is split, so that the cut below falls at the right
    // place.
    const QString chave = digitosChave(nfe.infNFe.ID);
    const DocumentoParte doc = documentoParte(nfe.Emit.CNPJCPF);
    SqlParams h;
    h[QStringLiteral("EMPRESA")] = empresa;
    h[QStringLiteral("CLIENTE")] = cliente;
    // The issuer's CFOP is kept as it stands, without the conversion to an entry code that
    // inserirNota makes, because the document is recorded here as a sale.
    h[QStringLiteral("CFOP")] =
        nfe.Det.Count() > 0 ? FormataCFOP(nfe.Det.Items(0).Prod.CFOP) : QString();
    h[QStringLiteral("USUARIO")] = usuario;
    h[QStringLiteral("DATA")] = dataDoDocumento(nfe.Ide.dEmi);
    h[QStringLiteral("BRUTO")] = v(tot.vProd);
    h[QStringLiteral("TAXADESC")] = taxa(v(tot.vDesc), v(tot.vNF));
    // Bound to the net total, the final value and the received value, with a change of 0: the sale
    // is stored as fully paid.
    h[QStringLiteral("NF")] = v(tot.vNF);
    h[QStringLiteral("ICMS")] = v(tot.vICMS);
    h[QStringLiteral("PIS")] = v(tot.vPIS);
    h[QStringLiteral("COFINS")] = v(tot.vCOFINS);
    h[QStringLiteral("HOJE")] = QDate::currentDate();
    h[QStringLiteral("HORA")] = QTime::currentTime();
    h[QStringLiteral("DESCONTO")] = v(tot.vDesc);
    // Converted by numeroVenda, as in the duplicate check that precedes the insert; the two have
    // to stay the same for a second import to be noticed.
    h[QStringLiteral("NUMERO")] = numeroVenda(nfe.Ide.nNF);
    h[QStringLiteral("SERIE")] = serieNota(nfe.Ide.serie);
    h[QStringLiteral("FRETE")] = frete;
    h[QStringLiteral("TIPO")] = sTipoCupom;
    // An access key has 44 digits: the first 43 go here and the last one, at index 43, into the
    // column for the check digit. A shorter key leaves that second column blank.
    h[QStringLiteral("CHAVE")] = chave.left(43);
    h[QStringLiteral("DIGITO")] = chave.mid(43, 1);
    h[QStringLiteral("BCICMS")] = v(tot.vBC);
    h[QStringLiteral("IPI")] = v(tot.vIPI);
    h[QStringLiteral("VFRETE")] = v(tot.vFrete);
    h[QStringLiteral("OUTRAS")] = v(tot.vOutro);
    h[QStringLiteral("IDCUPOM")] = idCupom;
    // The issuer's document, as the issuer is the customer of this sale: its CNPJ, or the CPF when
    // there is none.
    h[QStringLiteral("DOCUMENTO")] = doc.cnpj.isEmpty() ? doc.cpf : doc.cnpj;
    // Nothing is returned: the key was taken before the call and is stored as IDCUPOM, which the
    // items then refer to.
    c.execute(
        QStringLiteral(
            "INSERT INTO CUPOMFISCAL (ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, "
            "ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, TOTALBRUTO, TAXAACRESCIMO, "
            "TAXADESCONTO, TOTALLIQUIDO, TOTICMS, TOTISS, TOTPIS, TAXAPIS, TOTCOFINS, "
            "TAXACOFINS, VALIDADO, COMISSAO, DATA_ALT, HORA, DESCONTO, ACRESCIMO, "
            "VALORFINAL, VALORRECEBIDO, TROCO, NUMERO, SERIE, BASE_CALC_ICMS_ST, "
            "VALOR_ICMS_ST, TROCA, ID_TRANSPORTADORA, TIPO_FRETE, TOTALTROCA, "
            "TIPO_OPERACAO, DESCONTO_NO_ITEM, ACRESCIMO_NO_ITEM, CHAVE_ACESSO, "
            "DIGITO_CHAVE_ACESSO, TAXA_ICMS, BASE_CALC_ICMS, TOTIPI, TOTAL_FRETE, "
            "TOTAL_SEGURO, MODELO_NF, OUTRAS_DESPESAS_ACESSORIAS, FINALIDADE, IDCUPOM, "
            "ID_ECF, PDV_CANCELADO, ID_PDV, DT_CAIXA, NUM_ORCAMENTO, "
            "ID_ORCAMENTO_TRANSFERIDO, XMLNFEGERADO, XMLNFEENVIADO, "
            "TOTAL_IBPT_NACIONAL_FEDERAL, TOTAL_IBPT_IMPORTADO_FEDERAL, "
            "TOTAL_IBPT_ESTADUAL, TOTAL_IBPT_MUNICIPAL, NFE_SITUACAO, VERSAO_IBPT, "
            "INDICADOR_FORMA_PAGAMENTO, CPF_CNPJ_CLIENTE) VALUES (:EMPRESA, :CLIENTE, 1, "
            "1, 0, :CFOP, :USUARIO, :DATA, :BRUTO, 0, :TAXADESC, :NF, :ICMS, 0, :PIS, "
            ":PIS, :COFINS, :COFINS, 'N', 0, :HOJE, :HORA, :DESCONTO, 0, :NF, :NF, 0, "
            ":NUMERO, :SERIE, 0, 0, 0, 0, :FRETE, 0, :TIPO, 0, 0, :CHAVE, :DIGITO, 0, "
            ":BCICMS, :IPI, :VFRETE, 0, 55, :OUTRAS, 1, :IDCUPOM, 0, 'N', 1, :HOJE, 0, 0, "
            "'S', 'S', 0, 0, 0, 0, 'A', '15.2.A', 1, :DOCUMENTO)"),
        h);
}

// One sale item: the document item's own values under its position.
void inserirItemVenda(SqlConnection &c, int idCupom, int empresa, int posicao, int idProduto,
                      const TDetCollectionItem &det)
{
    // Values go in exactly as the document's item gives them. Sales know no de-para rows, so there
    // is nothing to share and one item is always one row.
    const TProd &prod = det.Prod;
    const TImposto &imp = det.Imposto;
    SqlParams p;
    p[QStringLiteral("CUPOM")] = idCupom;
    p[QStringLiteral("EMPRESA")] = empresa;
    p[QStringLiteral("PRODUTO")] = idProduto;
    p[QStringLiteral("QTDE")] = v(prod.qCom);
    // Bound twice, as the price and as PRECOCUSTO.
    p[QStringLiteral("PRECO")] = prod.vUnCom;
    p[QStringLiteral("PICMS")] = v(imp.ICMS.pICMS);
    p[QStringLiteral("PIPI")] = v(imp.IPI.pIPI);
    p[QStringLiteral("PPIS")] = v(imp.PIS.pPIS);
    p[QStringLiteral("PCOFINS")] = v(imp.COFINS.pCOFINS);
    p[QStringLiteral("DESCONTO")] = v(prod.vDesc);
    p[QStringLiteral("TOTAL")] = v(prod.vProd);
    p[QStringLiteral("ICMS")] = v(imp.ICMS.vICMS);
    p[QStringLiteral("BCICMS")] = v(imp.ICMS.vBC);
    p[QStringLiteral("IPI")] = v(imp.IPI.vIPI);
    p[QStringLiteral("PIS")] = v(imp.PIS.vPIS);
    p[QStringLiteral("COFINS")] = v(imp.COFINS.vCOFINS);
    p[QStringLiteral("CST")] = codigoCST(imp.ICMS);
    p[QStringLiteral("NCM")] = prod.NCM;
    p[QStringLiteral("CFOP")] = FormataCFOP(prod.CFOP);
    // The item's place in the document, counted from 1, which numbers the items within their sale.
    p[QStringLiteral("ID")] = posicao;
    c.execute(
        QStringLiteral(
            "INSERT INTO CUPOMITEM (IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, "
            "PRECOCUSTO, TAXADESCONTO, TAXAACRESCIMO, ICMS, ISS, IPI, PIS, COFINS, "
            "VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, VALOR_ICMS, BASE_ICMS, "
            "VALOR_ISS, VALOR_IPI, VALOR_PIS, VALOR_COFINS, CST, NCM, TAXA_ICMS_ST, "
            "VALOR_ICMS_ST, RED_BASE_CALC_ICMS, QTDE_EXPEDIDO, NUM_ORCAMENTO, "
            "BASE_ICMS_ST, MVA_IVA, ID_CFOP, ID) VALUES (:CUPOM, :EMPRESA, :PRODUTO, "
            ":QTDE, :PRECO, :PRECO, 0, 0, :PICMS, 0, :PIPI, :PPIS, :PCOFINS, :DESCONTO, "
            "0, :TOTAL, :ICMS, :BCICMS, 0, :IPI, :PIS, :COFINS, :CST, :NCM, 0, 0, 0, 0, "
            "0, 0, 0, :CFOP, :ID)"),
        p);
}

} // namespace

// Records each loaded document as a sale to its issuer, all in one transaction. Unlike the entry
// import, it does not compare the recipient, and it writes no instalments or declarations. True is
// returned only after the commit; sTipoCupom is stored unchanged as the operation type.
bool NFeImportData::ImportaCupomFiscalTucaNFe(TTucaNFe &TucaNFe, int nIdProdMarca,
                                              const QString &sTipoCupom)
{
    if (TucaNFe.NotasFiscais().Count() == 0)
        return false;
    MessageWindow janela(QStringLiteral("Selecionando Produtos Korva.."), 14);
    const QString aguarde = QStringLiteral("Aguarde...Atualizando Item...");
    int idCupom = 0;
    try {
        // Opened before the customers are looked up, so a customer created for a document belongs
        // to the same transaction as its sale.
        SqlTransaction tx(*DMClient->connection());
        const int usuario = FormSession::loggedUser().id;
        TNotasFiscais &notas = TucaNFe.NotasFiscais();
        QString frete;
        for (int n = 0; n < notas.Count(); ++n) {
            const TNFe &nfe = notas.Items(n).NFe();
            // One customer per issuer, found by its CNPJ or, for a person, by its CPF.
            int idCliente = ClienteDoDocumento(nfe.Emit.CNPJCPF);
            // A first document from an unknown issuer creates the customer. A later one in the
            // same run finds that row, because the lookup uses the same connection.
            if (idCliente == 0)
                idCliente = ImportarCliente(nfe.Emit);
            // No message here: ImportarCliente has already reported the database error that led to
            // 0.
            if (idCliente == 0)
                abortSilently();
            // Needs the customer's key, so it comes after the lookup or creation. A refusal ends
            // the run for all documents.
            if (!invoicingData().VerificaCupomFiscalClienteNumeroSerieSemCompara(
                    idCliente, numeroVenda(nfe.Ide.nNF), serieNota(nfe.Ide.serie),
                    QStringLiteral("C")))
                abortSilently();
            frete = codigoFrete(nfe.Transp.modFrete, frete);
            // Taken ahead of the insert, because the header and all the items are written with it.
            idCupom = serverConnections().GenID(QStringLiteral("CUPOMFISCAL"));
            inserirVenda(*DMClient->connection(), nfe, idCupom, DMClient->idEmpresa_DM, idCliente,
                         usuario, frete, sTipoCupom);
            for (int i = 0; i < nfe.Det.Count(); ++i) {
                const TDetCollectionItem &det = nfe.Det.Items(i);
                // The supplier's product code is searched as a manufacturer's reference under the
                // chosen brand; this is the only search made for a sale's item.
                const int idProduto = produtoDaReferencia(*DMClient, det.Prod.cProd, nIdProdMarca);
                // Reached before the commit, so a sale is not stored with only part of its items.
                if (idProduto == 0)
                    abandona(janela, QStringLiteral("Item não cadastrado! Código de Barras EAN: ")
                                         + det.Prod.cEAN);
                inserirItemVenda(*DMClient->connection(), idCupom, DMClient->idEmpresa_DM, i + 1,
                                 idProduto, det);
                janela.setText(aguarde + det.Prod.cEAN);
            }
        }
        tx.commit();
    } catch (const std::exception &e) {
        janela.close();
        reportSqlError(QStringLiteral("Inserir Cupom Fiscal"), QString::fromUtf8(e.what()));
        return false;
    }
    janela.close();
    // Shows the database key of the last sale written, not the document's number.
    UserFeedback::information(QStringLiteral("Cupom Fiscal gradava com sucesso Número: ")
                              + QString::number(idCupom));
    return true;
}

// --- the module and its accessor ---------------------------------------------------------------

NFeImportData::NFeImportData(QObject *parent) : DataModule(QStringLiteral("NFeImportData"), parent)
{
}

NFeImportData::~NFeImportData() = default;

NFeImportData &nfeImportData()
{
    // Returned by reference, so callers do not own the module. The free functions above also come
    // through here when they need its lookups, as fornecedorDaNota does.
    return areaDataModule<NFeImportData>(QStringLiteral("NFeImportData"));
}
