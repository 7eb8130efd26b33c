// The tax tables' module: its datasets declared as data (table, provider and server dataset with
// options and update mode, persistent fields, design query), its new-record and save-error
// handlers, its calculated fields, its selectors and the accessor the program reaches it by.
#include "products/registry/TaxData.h"

#include "data/CalcFields.h"
#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "data/UserFeedback.h"
#include "platform/data/SqlConnection.h"

#include <QDate>

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kTaxDataSets[] = {
    {"cdsICMS", "ICMS", "dspICMS", "sdsICMS", kBlobs | kQuote, kAll,
     "ID integer req; PORCICMS decimal(15,2)"},
    {"cdsCFOP", "CFOP", "dspCFOP", "sdsCFOP", kBlobs | kCascade | kText, kKeyOnly,
     "ID string(7) key; DESCRICAO string(220) req; TIPO char(1); DESCRICAOLONGA string(70); "
     "OPERACAO char(1); EXPLICACAO memo; TIPO_TRANSACAO char(5); MOV_ESTOQUE char(1); "
     "PERC_RA decimal(15,6); PERC_SERVICO decimal(15,6); INCIDE_PIS_CONFIS char(1); "
     "CFOP_CREDITO_ATIVO_IMOB char(1); DATA_ALT timestamp; xOperacao string(20) calc; "
     "xTipo_Transacao string(25) calc"},
    {"cdsCFOP_CST_IPI", "CFOP_CST_IPI", "dspCFOP_CST_IPI", "sdsCFOP_CST_IPI",
     kDetails | kText, kAll,
     "ID_CFOP string(7) req; ID_EMPRESA integer req; CST char(4); CENQ integer"},
    {"cdsFisco_IBPT", "FISCO_IBPT", "dspFisco_IBPT", "sdsFisco_IBPT", kText, kAll,
     "ID integer req; EX integer req; TABELA integer req; DESCRICAO memo; "
     "ALIQ_NACIONAL decimal(15,2); ALIQ_IMPORTADO decimal(15,2); DATA_ALT date; "
     "NACIONAL_FEDERAL decimal(15,2); IMPORTADO_FEDERAL decimal(15,2); "
     "ESTADUAL decimal(15,2); MUNICIPAL decimal(15,2); VERSAO string(15); CHAVE string(15)"},
    {"cdsTrib_CRT", "TRIB_CRT", "dspTrib_CRT", "sdsTrib_CRT", kText, kAll,
     "ID integer req; CRT string(80)",
     "select * from TRIB_CRT order by ID"},
    {"cdsTrib_CST_A", "TRIB_CST_A", "dspTrib_CST_A", "sdsTrib_CST_A", kText | kBlobs, kAll,
     "ID integer req; DESCRICAO string(150)",
     "select * from TRIB_CST_A order by ID"},
    {"cdsTrib_CST_B", "TRIB_CST_B", "dspTrib_CST_B", "sdsTrib_CST_B", kText | kBlobs, kAll,
     "ID integer req; DESCRICAO string(70)",
     "select * from TRIB_CST_B order by ID"},
    {"cdsTrib_CSOSN", "TRIB_CSOSN", "dspTrib_CSOSN", "sdsTRIB_CSOSN", kText, kAll,
     "ID integer req; DESCRICAO string(150)",
     "select * from TRIB_CSOSN order by ID"},
    {"cdsTrib_UF_ORI_DES", "TRIB_UF_ORI_DES",
     "dspTrib_UF_ORI_DES", "sdsTrib_UF_ORI_DES", kText, kAll,
     "ID_UF_ORIGEM integer req; ID_UF_DESTINO integer req; ID_NCM_SH integer req; "
     "ALIQUOTA_INTERNA decimal(15,2) fmt(##0.00); "
     "ALIQUOTA_INTERESTADUAL decimal(15,2) fmt(##0.00); MVA_IVA decimal(15,2) fmt(##0.00); "
     "MVA_IVA_AJUSTADO decimal(15,2) fmt(##0.00); TIPO_PESSOA char(1); OPERCAO char(1); "
     "xUFOrigem string(2) calc; xUFDestino string(2) calc; xOperacao string(20) calc; "
     "xPessoa string(15) calc; xAliqInterna float calc fmt(#,##0.00); "
     "xAliqIntra float calc fmt(#,##0.00); xMVA_IVA_Origem float calc fmt(#,##0.00); "
     "xMVA_IVA_Ajustado float calc fmt(#,##0.00); xNCM string(20) calc"},
    {"cdsUF", "UF", "dspUF", "sdsUF", kText, kAll,
     "ID integer req; ID_UF_REGIAO integer req; UF_ESTADO char(2) req; ESTADO string(50) req",
     "select * from UF order by ID"},
    {"cdsNFCE_FORMAPAGTO", "NFCE_FORMAPAGTO",
     "dspNFCE_FORMAPAGTO", "sdsNFCE_FORMAPAGTO", kText, kAll,
     "ID integer req; DESCRICAO string(40) req",
     "select * from NFCE_FORMAPAGTO order by ID"},
    {"cdsNFCE_BANDEIRACARTAO", "NFCE_BANDEIRACARTAO",
     "dspNFCE_BANDEIRACARTAO", "sdsNFCE_BANDEIRACARTAO", kText, kAll,
     "ID integer req; DESCRICAO string(40) req",
     "select * from NFCE_BANDEIRACARTAO order by ID"},
    {"cdsSAT", "SAT", "dspSAT", "sdsSAT", kText, kAll,
     "ID string(7) req key; DESCRICAO string(50) req; STATUS char(1); "
     "VERSAO_DADOS_ENT string(4); CNPJ_SOFTWARE_HOUSE char(18); ASSINATURA_AC string(344); "
     "NUMERO_CAIXA integer; CODIGO_ATIVACAO string(250); xStatus string(10) calc",
     "select * from SAT where ID = 0"},
};
// clang-format on

// The server datasets of the second server module (the tables the second client module held);
// the ICMS, CFOP and tax-burden ones are the first server module's.
const char *const kTaxSecondServer[] = {
    "sdsTrib_CRT", "sdsTrib_CST_A", "sdsTrib_CST_B", "sdsTRIB_CSOSN", "sdsTrib_UF_ORI_DES",
    "sdsUF", "sdsNFCE_FORMAPAGTO", "sdsNFCE_BANDEIRACARTAO", "sdsSAT",
};

// Datasets whose keys the code that fills them sets (natural or composite keys): a new row gets
// no generated key.
const char *const kTaxHandKeyed[] = {"cdsCFOP", "cdsCFOP_CST_IPI", "cdsTrib_UF_ORI_DES"};

// Code tables keyed by their callers, whose name leads to no generator: a new row would fail on
// the missing generator, so it gets no generated key either.
const char *const kTaxWithoutGenerator[] = {
    "cdsFisco_IBPT", "cdsTrib_CRT", "cdsTrib_CST_A", "cdsTrib_CST_B", "cdsTrib_CSOSN",
    "cdsUF", "cdsNFCE_FORMAPAGTO", "cdsNFCE_BANDEIRACARTAO",
};

// Code and word pairs for the CFOP calculated fields. A code missing from these tables is shown as
// dashes, so a new code needs its row here to be readable.
const CodeWord kTaxOperacaoCfop[] = {{"E", u"Entrada"}, {"S", u"Saída"}};
const CodeWord kTaxTipoTransacao[] = {
    {"INTER", u"Interna"}, {"INEST", u"Interestadual"}, {"IMPOR", u"Importação"}};

// The word of a code, or "---" when the table has none.
template <std::size_t N>
QString taxWordOrDashes(const CodeWord (&table)[N], const QString &code)
{
    // An empty result from the lookup is taken as "not found": "E" in the operation table gives
    // "Entrada", while a code without a row gives "---". The array size is a template parameter,
    // so tables of different lengths can be passed.
    const QString found = wordFor(table, code);
    return found.isEmpty() ? word(u"---") : found;
}

// One letter that reads as one word, any other letter as a second one.
QString taxEitherOr(const QString &code, const char *letter, const char16_t *when,
                    const char16_t *otherwise)
{
    // The comparison is exact, so an empty code or the same letter in lower case also gets the
    // second word.
    return word(code == QLatin1String(letter) ? when : otherwise);
}

// The NCM code of a tax-burden row's ID.
QString taxNcmOfIbptId(int id)
{
    // The mask "0000.00.00" over the code written with eight digits.
    const QString digits = QStringLiteral("%1").arg(id, 8, 10, QLatin1Char('0'));
    // The padding fills up to eight digits but does not cut, so an ID of nine digits stays too
    // long for the mask. The empty result tells the caller that there is no NCM code to link.
    if (digits.size() > 8)
        return QString();
    // For ID 1012100 the padded digits are "01012100" and the result is "0101.21.00"; without the
    // leading zero the groups would be cut in the wrong places.
    return digits.left(4) + '.' + digits.mid(4, 2) + '.' + digits.mid(6, 2);
}

} // namespace

// The steps depend on each other: the datasets are declared, the members are pointed at them by
// name, and only then can handlers be attached through those members. The key rules and lookup
// targets follow once the datasets are there.
TaxData::TaxData(QObject *parent) : DataModule(QStringLiteral("TaxData"), parent)
{
    for (const DataSetDecl &decl : kTaxDataSets)
        declare(decl);
// Pairs a member pointer with the member's own spelling as text, so a member's name must equal the
// dataset's name in kTaxDataSets. A new dataset needs its declaration there, its member in the
// class and its entry here.
#define TAX_DATASET(name) {&TaxData::name, #name}
    const std::pair<ClientDataSet *TaxData::*, const char *> members[] = {
        TAX_DATASET(cdsICMS),       TAX_DATASET(cdsCFOP),
        TAX_DATASET(cdsCFOP_CST_IPI), TAX_DATASET(cdsFisco_IBPT),
        TAX_DATASET(cdsTrib_CRT),   TAX_DATASET(cdsTrib_CST_A),
        TAX_DATASET(cdsTrib_CST_B), TAX_DATASET(cdsTrib_CSOSN),
        TAX_DATASET(cdsTrib_UF_ORI_DES), TAX_DATASET(cdsUF),
        TAX_DATASET(cdsNFCE_FORMAPAGTO), TAX_DATASET(cdsNFCE_BANDEIRACARTAO),
        TAX_DATASET(cdsSAT),
    };
#undef TAX_DATASET
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));

    // The three datasets with "calc" fields in their declarations get a handler that fills them;
    // the others have none.
    cdsCFOP->onCalcFields = [this](ClientDataSet &ds) { cdsCFOPCalcFields(ds); };
    cdsTrib_UF_ORI_DES->onCalcFields = [this](ClientDataSet &ds) {
        cdsTrib_UF_ORI_DESCalcFields(ds);
    };
    cdsSAT->onCalcFields = [this](ClientDataSet &ds) { cdsSATCalcFields(ds); };

    // Both lists end up in one, since either reason has the same effect: no generated key for a
    // new row. Of the thirteen datasets eleven are named, which leaves cdsICMS and cdsSAT outside
    // the exclusion.
    QStringList noKey;
    for (const char *name : kTaxHandKeyed)
        noKey << QString::fromLatin1(name);
    for (const char *name : kTaxWithoutGenerator)
        noKey << QString::fromLatin1(name);
    joinClientModules(noKey);
    // The invoicing module's DIFAL rules show the states' names from cdsUF.
    offerLookupTargets();
}

TaxData::~TaxData() = default;

// Decides which server module supplies the server dataset of a declaration: the names in
// kTaxSecondServer come from DMServer2, and the rest go to the base class.
SqlDataSet *TaxData::serverDataSet(const QString &name, const QString &commandText)
{
    for (const char *second : kTaxSecondServer) {
        // Letter case counts: "sdsTRIB_CSOSN" is written in capitals both in its declaration and
        // in the list. A name spelled differently in the two would drop through to the base class
        // without a message.
        if (name == QLatin1String(second))
            return DMServer2->dataSet(name, commandText);
    }
    return DataModule::serverDataSet(name, commandText);
}

// --- CFOP, ICMS and the tax-burden table ---------------------------------------------------------

bool TaxData::SelecionaCFOP(const QString &IDCFOP)
{
    // The values in braces fill the numbered parameters in order, the first one going to :pa0.
    return openSelection(cdsCFOP,
                         QStringLiteral(" Select * From CFOP    Where ID = :pa0  Order By 1 "),
                         {IDCFOP}, QStringLiteral("Seleciona CFOP ID"));
}

bool TaxData::SelecionaListaCFOP()
{
    // Reloads the same dataset that SelecionaCFOP narrows to one code, so whoever calls either of
    // them replaces the rows the other left there. The filter is asked off because this is meant
    // to be the whole list.
    return openSelection(cdsCFOP, QStringLiteral(" Select * From CFOP    Order By 1 "), {},
                         QStringLiteral("Seleciona CFOP"), {.filterOff = true});
}

bool TaxData::SelecionaCFOP_CST_IPI_PorEmpresa(const QString &sID_CFOP, int nID_Empresa)
{
    // The rules are kept per company, so the CFOP code alone could bring in the rows of other
    // companies; both values are needed.
    return openSelection(cdsCFOP_CST_IPI,
                         QStringLiteral(" Select * From CFOP_CST_IPI    where ID_CFOP = :pa0"
                                        " and ID_EMPRESA = :pa1   Order By 1 "),
                         {sID_CFOP, nID_Empresa},
                         QStringLiteral("Seleciona CFOP CST IPI por Empresa"), {.filterOff = true});
}

bool TaxData::LocalizaICMS(double vTaxa)
{
    // The result is opened in the first server module's sdsICMS and not in cdsICMS, so the caller
    // reads the row there. The rate goes into the SQL as text: QString::number writes a decimal
    // point whatever the locale, and 15 digits drop binary noise, so 0.1 + 0.2 becomes 0.3.
    return openSelection(DMServer->sdsICMS,
                         QStringLiteral(" Select * From ICMS where PORCICMS = %1 order by ID")
                             .arg(QString::number(vTaxa, 'g', 15)),
                         {}, QStringLiteral("Localiza ICMS"));
}

bool TaxData::SelecionaFiscoIBPT(const QString &sWhere)
{
    // The fixed condition 1=1 lets sWhere be empty, which selects the whole table, or hold further
    // conditions that start with "and". Values have to be written in that text, as no parameters
    // are passed.
    return openSelection(cdsFisco_IBPT,
                         QStringLiteral(" Select *  From fisco_ibpt  Where 1=1 ") + sWhere
                             + QStringLiteral(" Order by 1"),
                         {}, QStringLiteral("Fisco IBPT"), {.disableControls = true});
}

// --- rows of the tax-burden table ---------------------------------------------------------------

bool TaxData::Insert_IBPT_Local(int ID, int EX, int TABELA, double ALIQ_NACIONAL,
                                double ALIQ_IMPORTADO, double NACIONAL_FEDERAL,
                                double IMPORTADO_FEDERAL, double ESTADUAL, double MUNICIPAL,
                                const QString &DESCRICAO, const QString &VERSAO,
                                const QString &CHAVE)
{
    // Lives until the method returns, so it spans the insert, the check and the link, whichever
    // path is taken.
    UserFeedback::Busy wait;
    SqlConnection *conexao = DMServer->Conexao;
    // Kept apart from each other because a row that was there already counts as success although
    // the insert failed.
    bool inserted = false;
    bool duplicate = false;
    try {
        // The values follow the column list and not the method's parameters: DESCRICAO is the
        // tenth argument of the method but goes to :pa3. The last one, :pa12, is today's date for
        // DATA_ALT.
        conexao->execute(QStringLiteral(
                             " INSERT INTO FISCO_IBPT  (ID,EX,TABELA,DESCRICAO,ALIQ_NACIONAL, "
                             " ALIQ_IMPORTADO, NACIONAL_FEDERAL, IMPORTADO_FEDERAL,  ESTADUAL, "
                             "MUNICIPAL,  VERSAO, CHAVE, DATA_ALT)  VALUES  (:pa0 ,:pa1 ,:pa2 ,"
                             ":pa3 ,:pa4 ,:pa5 ,:pa6 ,:pa7 ,:pa8  ,:pa9 ,:pa10 ,:pa11, :pa12)"),
                         {ID, EX, TABELA, DESCRICAO.left(250), ALIQ_NACIONAL, ALIQ_IMPORTADO,
                          NACIONAL_FEDERAL, IMPORTADO_FEDERAL, ESTADUAL, MUNICIPAL, VERSAO, CHAVE,
                          QDate::currentDate()});
        // Reached only when the insert did not throw.
        inserted = true;
    } catch (const DatabaseError &e) {
        // -803: the key is in the table already.
        duplicate = e.sqlCode() == -803;
        // Runs for a duplicate key as well, so that case is shown to the user even though it
        // counts as present in the result.
        reportSqlError(QStringLiteral("INSERT LOCAL IBPT"), e.message());
    }

    // The NCM code is linked only to a row that is there.
    bool present = inserted || duplicate;
    // After another kind of failure a row with this ID may still be there from earlier, so the
    // table is asked. The check is on ID alone, so a row with a different EX or TABELA is enough.
    if (!present) {
        try {
            present = conexao->exists(QStringLiteral("SELECT 1 FROM FISCO_IBPT WHERE ID = :pa0"),
                                      {ID});
        } catch (const DatabaseError &) {
            // If the check fails too, the row is taken as absent and the link is skipped; the
            // insert's error has been shown already.
            present = false;
        }
    }
    const QString ncm = taxNcmOfIbptId(ID);
    // Starts true so that having nothing to link, for want of a row or of a valid code, is not
    // counted as a failed link.
    bool linked = true;
    if (present && !ncm.isEmpty()) {
        try {
            // Writes the tax-burden ID into the local NCM rows with this code. In SQL an update
            // that matches no row is not an error, so a code that is not registered locally leaves
            // linked true.
            conexao->execute(QStringLiteral(" UPDATE PRODUTO_NCM_SH SET  ID_FISCO_IBPT = :pa0 "
                                            "WHERE NCM_SH = :pa1"),
                             {ID, ncm});
        } catch (const DatabaseError &e) {
            linked = false;
            // The last two values go in with one arg call, which replaces both places in a single
            // pass; a percent sign and digit inside the database's message is therefore not taken
            // for a placeholder.
            reportSqlError(QStringLiteral("INSERT LOCAL IBPT vinculado ao NCM_SH"),
                           QStringLiteral("id = %1\nNCM = %2\nError: %3")
                               .arg(ID)
                               .arg(ncm, e.message()));
        }
    }
    // A row found only by the check above does not make this true: the link may have been written,
    // but the insert failed for a reason other than a duplicate key. A row that went in but could
    // not be linked gives false too.
    return (inserted || duplicate) && linked;
}

// --- states and SAT devices ----------------------------------------------------------------------

bool TaxData::SelecionaUF(const QString &sUF)
{
    // Searches by the state's letters in UF_ESTADO, not by its numeric ID, and leaves cdsUF
    // holding that selection instead of the full list of its declared query.
    return openSelection(cdsUF, QStringLiteral(" select *  from uf u  where u.uf_estado = :pa0 "),
                         {sUF}, QStringLiteral("Localiza UF"));
}

bool TaxData::LocalizaTributosNCMEstados(int nID_UF_Origem, int nID_UF_Destino, int nID_NCM)
{
    // A rule belongs to the three ids together, and the direction matters: swapping origin and
    // destination asks for a different rule.
    return openSelection(cdsTrib_UF_ORI_DES,
                         QStringLiteral(" select *  from TRIB_UF_ORI_DES t "
                                        " where t.id_uf_origem = :pa0 and t.id_uf_destino = :pa1 "
                                        " and t.id_ncm_sh = :pa2 "),
                         {nID_UF_Origem, nID_UF_Destino, nID_NCM},
                         QStringLiteral("Localiza Tributos NCM Estados"));
}

bool TaxData::SelecionaEquipamentosSat(const QString &sWhere)
{
    // Works as in SelecionaFiscoIBPT: an empty sWhere lists all devices, and anything else has to
    // start with "and". It takes the place of the declared query, which asks for ID 0 only.
    return openSelection(cdsSAT, QStringLiteral(" select *  from sat  where 1=1  ") + sWhere, {},
                         QStringLiteral("Localiza Sat"));
}

// --- calculated fields ---------------------------------------------------------------------------

void TaxData::cdsCFOPCalcFields(ClientDataSet &DataSet)
{
    // Works on the current row of the dataset handed in and writes calculated fields only, leaving
    // the stored codes as they are.
    const CalcRow r(DataSet);
    r.set("xOperacao", taxWordOrDashes(kTaxOperacaoCfop, r.text("OPERACAO")));
    // "INEST" is shown as "Interestadual"; an empty or unknown code is shown as dashes.
    r.set("xTipo_Transacao", taxWordOrDashes(kTaxTipoTransacao, r.text("TIPO_TRANSACAO")));
}

void TaxData::cdsTrib_UF_ORI_DESCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The four figures are copied unchanged into fields with their own display format, which
    // groups thousands where the stored fields' format does not. xAliqIntra carries the interstate
    // rate.
    r.set("xAliqInterna", r.num("ALIQUOTA_INTERNA"));
    r.set("xAliqIntra", r.num("ALIQUOTA_INTERESTADUAL"));
    r.set("xMVA_IVA_Origem", r.num("MVA_IVA"));
    r.set("xMVA_IVA_Ajustado", r.num("MVA_IVA_AJUSTADO"));
    // OPERCAO is the column's name as declared, so the spelling must stay. Anything but "S" reads
    // as "Entrada", and below anything but "F" as "Jurídica", empty codes included.
    r.set("xOperacao", taxEitherOr(r.text("OPERCAO"), "S", u"Saída", u"Entrada"));
    r.set("xPessoa", taxEitherOr(r.text("TIPO_PESSOA"), "F", u"Física", u"Jurídica"));
    // The row stores only ids, so the states' letters and the NCM text are asked of DMClient for
    // each calculated row; that module has to exist before this dataset is opened.
    r.set("xUFOrigem", DMClient->Retorna_UF_do_Codigo(r.integer("ID_UF_ORIGEM")));
    r.set("xUFDestino", DMClient->Retorna_UF_do_Codigo(r.integer("ID_UF_DESTINO")));
    r.set("xNCM", DMClient->Pega_NCM_Descricao(r.integer("ID_NCM_SH")));
}

void TaxData::cdsSATCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // Only "A" counts as active; a device without a status is shown as "Inativo".
    r.set("xStatus", taxEitherOr(r.text("STATUS"), "A", u"Ativo", u"Inativo"));
}

// --- the accessor --------------------------------------------------------------------------------

TaxData &taxData()
{
    // The name is the same one the constructor passes to DataModule, so the two have to be changed
    // together.
    return areaDataModule<TaxData>(QStringLiteral("TaxData"));
}
