// The customers module's frame: its datasets declared as data (table, provider and server
// dataset with options and update mode, persistent fields, design query and index order), its
// new-record and save-error handlers, its calculated fields, and the accessor the program
// reaches it by.
#include "customers/CustomersData.h"

#include "data/CalcFields.h"
#include "data/DMClient.h"
#include "platform/Routines.h"

#include <QDate>

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kCustomersDataSets[] = {
    {"cdsCliente", "CLIENTE", "dspCliente", "sdsCliente", kBlobs | kCascade | kText, kKeyOnly,
     "ID integer key; ID_CLIENTETIPO integer req; NOME string(50); ENDERECO string(50); "
     "ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30); "
     "ID_MUNICIPIO integer req; CEP string(10) mask(99.999-999); UF char(2); "
     "FONE1 string(18) mask((999)9999-9999;1;_); FONE2 string(18) mask((999)9999-9999;1;_); "
     "LOCALNASCIMENTO string(30); CELULAR1 string(18) mask((999)99999-9999;1;_); "
     "CELULAR2 string(18) mask((999)99999-9999;1;_); EMAIL1 string(100); EMAIL2 string(100); "
     "RG string(13); CPF string(14) mask(999.999.999-99); "
     "CNPJ string(18) mask(99.999.999/9999-99); DTNASCIMENTO date mask(99/99/9999); "
     "SEXO string(10); ESTCIVIL string(15); DTCADASTRO date; CONJUGE string(50); "
     "DTNASCCONJUGE date mask(99/99/9999); DTCASAMENTO date mask(99/99/9999); "
     "PAIDIZ string(50); MAEDIZ string(50); OBS memo; ATIVO char(1); DATA_ALT timestamp; "
     "ULTIMOPAGTO date mask(!99/99/0000;1;_); ULTIMOVALORPAGO decimal(15,2); "
     "ULTIMOMESPAGTO string(20); ID_VENDEDOR smallint req; RAZAO string(50); "
     // Copies of a customer in other companies share its ID: the company is part of the key.
     "PF_PJ char(1) req; ID_EMPRESA integer key; IE string(14); "
     "CPF_CONJUGE string(14) mask(999.999.999-99); RENDA_FATURAMENTO decimal(15,2); "
     "LIMITE_CREDITO decimal(15,2); PROFISSAO string(50); ENDERECO_COBR string(50); "
     "ENDERECONUM_COBR string(10); COMPLEMENTO_COBR string(30); BAIRRO_COBR string(30); "
     "ID_MUNICIPIO_COBR integer req; CEP_COBR string(10); UF_COBR char(2); "
     "ENDERECO_COMERC string(50); ENDERECONUM_COMERC string(10); "
     "COMPLEMENTO_COMERC string(30); BAIRRO_COMERC string(30); "
     "ID_MUNICIPIO_COMERC integer req; CEP_COMERC string(10) mask(99.999-999); "
     "UF_COMERC char(2); NACIONALIDADE string(25); PROFISSAO_CONJUGE string(50); "
     "RG_CONJUGE string(13); EXPEDICAO_RG_CONJUGE string(10); "
     "NACIONALIDADE_CONJUGE string(25); DESCRICAO_LOCAL_COBR string(50); "
     "DESCRICAO_LOCAL_COMERC string(50); EXPEDICAO_RG string(10); "
     "ID_GRAU_ESCOLAR integer req; ID_FORMACAO integer req; ID_OCUPACAO integer req; "
     "NAO_ENVIA_EMAIL char(1); NAO_ENVIA_SMS char(1); VIP char(1); LEMBRETE string(150); "
     "ID_PAIS integer req; ID_DESCONTO_VIP integer req; COD_MATRICULA_IMOVEL string(20); "
     "xAtivo string(5) calc; xPF_PJ string(20) calc",
     "", "NOME"},
    {"cdsClienteLookup", "CLIENTE", "dspClienteLookup", "sdsClienteLookup", kText, kAll,
     "ID integer req; ID_EMPRESA integer req; NOME string(50); RAZAO string(50)"},
    {"cdsClienteTipo", "CLIENTETIPO", "dspClienteTipo", "sdsClienteTipo", kBlobs | kQuote, kAll,
     "ID integer key; DESCRICAO string(30)"},
    {"cdsFornecedor", "FORNECEDOR", "dspFornecedor", "sdsFornecedor", kCascade | kText, kKeyOnly,
     "ID integer key; ID_FORNECEDORTIPO integer req; NOMEFANTASIA string(50); "
     "RAZAOSOCIAL string(80); ENDERECO string(50); ENDERECONUM string(10); "
     "COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer; "
     "FONE1 string(18) mask((999)9999-9999;1;_); FONE2 string(18) mask((999)9999-9999;1;_); "
     "FAX1 string(18) mask((999)9999-9999;1;_); FAX2 string(18) mask((999)9999-9999;1;_); "
     "CEP string(10) mask(99.999-999); UF char(2); "
     "CELULAR1 string(18) mask((999)99999-9999;1;_); "
     "CELULAR2 string(18) mask((999)99999-9999;1;_); EMAIL1 string(100); EMAIL2 string(100); "
     "CPF string(14) mask(999.999.999-99); CNPJ string(18) mask(99.999.999/9999-99); "
     "CONTATO1 string(34); CONTATO2 string(34); CONTATO3 string(34); INSMUNICIPAL string(20); "
     "DTCADASTRO date; OPTSIMPLE char(1); OBS1 memo; DATA_ALT timestamp; "
     "INSESTADUAL string(20); PF_PJ char(1) req; ID_RAMO_ATIVIDADE integer req; "
     "ID_RAMO_ATUACAO integer req; NAO_ENVIA_EMAIL char(1); NAO_ENVIA_SMS char(1); "
     "ID_PAIS integer req; RG string(13); ESTCIVIL string(15); CONJUGE string(50); "
     "CPF_CONJUGE string(14); DTNASCCONJUGE date; DTCASAMENTO date; "
     "PROFISSAO_CONJUGE string(50); RG_CONJUGE string(13); EXPEDICAO_RG_CONJUGE string(10); "
     "NACIONALIDADE_CONJUGE string(25); ID_PLANO_CONTA integer req; SEXO_CONJUGE string(10); "
     "DEPOSITANTE char(1); xPF_PJ string(20) calc",
     "", "ID"},
    {"cdsFornecedorTipo", "FORNECEDORTIPO", "dspFornecedorTipo", "sdsFornecedorTipo",
     kCascade | kText, kAll,
     "ID integer key; DESCRICAO string(30)"},
    {"cdsVendedor", "VENDEDOR", "dspVendedor", "sdsVendedor", kBlobs | kCascade | kText, kAll,
     "ID smallint key; NOME string(50) req; ENDERECO string(50); ENDERECONUM string(10); "
     "COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer; "
     "CEP string(10) mask(99.999-999); UF char(2); "
     "FONE1 string(18) mask(!\\(999\\)9999-9999;1;_); "
     "FONE2 string(18) mask(!\\(999\\)9999-9999;1;_); "
     "FAX1 string(18) mask(!\\(999\\)9999-9999;1;_); "
     "FAX2 string(18) mask(!\\(999\\)9999-9999;1;_); "
     "CELULAR1 string(18) mask(!\\(999\\)9999-9999;1;_); "
     "CELULAR2 string(18) mask(!\\(999\\)9999-9999;1;_); EMAIL1 string(100); "
     "EMAIL2 string(100); CPF string(14) mask(999.999.999-99); RG string(14); "
     "DTNASCIMENTO date mask(99/99/9999); COMISSAO decimal(15,2); ATIVO char(1); "
     "DATA_ALT date; ID_EMPRESA integer req; DTCADASTRO date",
     "", "NOME"},
    {"cdsTransportadora", "TRANSPORTADORA", "dspTransportadora", "sdsTransportadora",
     kBlobs | kCascade | kText, kKeyOnly,
     "ID integer key; NOMEFANTASIA string(50) req; RAZAOSOCIAL string(80) req; "
     "ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30); "
     "ID_MUNICIPIO integer req; CEP string(10) mask(99.999-999); UF char(2); "
     "FONE1 string(18) mask(!\\(999\\)9999-9999;1;_); "
     "FONE2 string(18) mask(!\\(999\\)9999-9999;1;_); "
     "FAX1 string(18) mask(!\\(999\\)9999-9999;1;_); "
     "FAX2 string(18) mask(!\\(999\\)9999-9999;1;_); "
     "CELULAR1 string(18) mask(!\\(999\\)9999-9999;1;_); "
     "CELULAR2 string(18) mask(!\\(999\\)9999-9999;1;_); EMAIL1 string(100); "
     "EMAIL2 string(100); CPF string(14) mask(999.999.999-99); "
     "CNPJ string(18) mask(99.999.999/9999-99); CONTATO1 string(34); CONTATO2 string(34); "
     "CONTATO3 string(34); INSMUNICIPAL string(20); DTCADASTRO date; OBS1 memo; "
     "DATA_ALT timestamp; INSESTADUAL string(20); ATIVO char(1); MOSTRAR_DANFE char(1)"},
    {"cdsVendedor_Regiao", "VENDEDOR_REGIAO",
     "dspVendedor_Regiao", "sdsVendedor_Regiao", kText | kBlobs | kCascade, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_VENDEDOR integer req; "
     "DESCRICAO string(50) req; DATA_ALT timestamp; "
     "lookupVendedor string(60) lookup(cdsVendedor, ID_VENDEDOR=ID, NOME)",
     "select * from VENDEDOR_REGIAO order by ID_VENDEDOR, ID"},
    {"cdsVendedor_Regiao_Municipio", "VENDEDOR_REGIAO_MUNICIPIO",
     "dspVendedor_Regiao_Municipio", "sdsVendedor_Regiao_Municipio",
     kText | kBlobs | kCascade, kKeyOnly,
     "ID_REGIAO integer req; ID_EMPRESA integer req; ID_VENDEDOR integer req; "
     "ID_MUNICIPIO integer req; DATA_ALT timestamp; "
     "lookupMunicipio string(60) lookup(DMClient.cdsMunicipio, ID_MUNICIPIO=ID, "
     "NOMEACENTUADO); "
     "lookupVendedor string(60) lookup(cdsVendedor, ID_VENDEDOR=ID, NOME); "
     "lookupUF string(2) lookup(DMClient.cdsMunicipio, ID_MUNICIPIO=ID, UF)",
     "select * from VENDEDOR_REGIAO_MUNICIPIO where ID_REGIAO = :ID"},
    {"cdsCliente_Troca_Haver", "CLIENTE_TROCA_HAVER",
     "dspCliente_Troca_Haver", "sdsCliente_Troca_Haver", kText, kKeyOnly,
     "ID_CLIENTE integer req key; ID_EMPRESA integer req key; VALOR_HAVER decimal(15,2); "
     "VALOR_HAVER_USADO decimal(15,2); xSaldo_Valor_Haver float calc fmt(#,##0.00)"},
    {"cdsClienteFilhos", "CLIENTEFILHOS",
     "dspClienteFilhos", "sdsClienteFilhos", kText | kBlobs | kCascade, kAll,
     "ID integer req key; ID_CLIENTE integer req key; ID_EMPRESA integer req key; "
     "NOME string(50) req; DTNASCFILHOS date req; LOCALNASCFILHOS string(30); "
     "DATA_ALT timestamp; SEXO string(10); xIdadeAtual integer calc"},
    {"cdsEmpresas_SMS", "EMPRESAS_SMS", "dspEmpresas_SMS", "sdsEmpresas_SMS", kText, kAll,
     "ID integer req key; NOME string(100); SENHA string(100); LOTE integer; IMAGEM blob; "
     "SALDO decimal(15,2) fmt(#,##0.00); USUARIO string(45)"},
    {"cdsSMS_CLIENTES", "SMS_CLIENTES", "dspSMS_CLIENTES", "sdsSMS_CLIENTES", kText, kAll,
     "ID integer req; ID_EMPRESA integer; ID_CLIENTE integer; DATAENVIO date; HORAENVIO time; "
     "MENSAGEM string(2000); DATAAGENDADA date; HORAAGENDADA time; LOTE integer; "
     "SEUNUMERO integer; RETORNO string(10); AGENDADO char(1)"},
    {"cdsSMS_FORNECEDORES", "SMS_FORNECEDORES",
     "dspSMS_FORNECEDORES", "sdsSMS_FORNECEDORES", kText, kAll,
     "ID integer req; ID_EMPRESA integer; ID_FORNECEDOR integer; DATAENVIO date; "
     "HORAENVIO time; MENSAGEM string(2000); DATAAGENDADA date; HORAAGENDADA time; "
     "LOTE integer; SEUNUMERO integer; RETORNO string(10); AGENDADO char(1)"},
    // A customer's open debt and credit limit (from the third client module, whose server
    // datasets were on the main connection too); the server dataset holds a sample text only,
    // the query method sends its own.
    {"cdsLimiteCliente", "", "dspLimiteCliente", "sdsLimiteCliente", kDetails | kText, kAll,
     "SALDO_DEVEDOR decimal(15,2) fmt(#,##0.00); LIMITE_CREDITO decimal(15,2) fmt(#,##0.00)",
     "select cast(0 as decimal(15,2)) as SALDO_DEVEDOR, cast(0 as decimal(15,2)) as "
     "LIMITE_CREDITO from RDB$DATABASE where 1=0"},
};

// The search sets of the lookup dialogs read whatever text a method gives them through the main
// module's general-purpose provider, which they share with its scratch dataset.
const DataSetDecl kCustomersSearchDataSets[] = {
    {"cdsConsCliente", "", "dspAuxiliar", "sdsAuxiliar", kText, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_CLIENTETIPO integer req; "
     "ID_VENDEDOR smallint req; NOME string(50); RAZAO string(50); ENDERECO string(50); "
     "ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30); "
     "ID_MUNICIPIO integer req; CEP string(10); UF char(2); FONE1 string(18); "
     "FONE2 string(18); CELULAR1 string(18); CELULAR2 string(18); EMAIL1 string(100); "
     "EMAIL2 string(100); RG string(13); CPF string(14); CNPJ string(18); "
     "DTNASCIMENTO date req; LOCALNASCIMENTO string(30); SEXO string(10); "
     "ESTCIVIL string(15); DTCADASTRO date; CONJUGE string(50); DTNASCCONJUGE date; "
     "DTCASAMENTO date; PAIDIZ string(50); MAEDIZ string(50); ATIVO char(1) req; "
     "DATA_ALT timestamp; CIDADE string(40); NOMECLIENTETIPO string(30) req; "
     "NOMEVENDEDOR string(50) req; RENDA_FATURAMENTO decimal(15,2); "
     "LIMITE_CREDITO decimal(15,2); PF_PJ char(1) req; VIP char(1); LEMBRETE string(150); "
     "ENDERECO_COBR string(50); ENDERECONUM_COBR string(10); COMPLEMENTO_COBR string(30); "
     "BAIRRO_COBR string(30); ID_MUNICIPIO_COBR integer req; CEP_COBR string(10); "
     "UF_COBR char(2); ENDERECO_COMERC string(50); ENDERECONUM_COMERC string(10); "
     "COMPLEMENTO_COMERC string(30); BAIRRO_COMERC string(30); "
     "ID_MUNICIPIO_COMERC integer req; CEP_COMERC string(10); UF_COMERC char(2); "
     "IE string(14); ID_DESCONTO_VIP integer; xAtivo string(5) calc; "
     "lookTipoCliente string(50) lookup(cdsClienteTipo, ID_CLIENTETIPO=ID, DESCRICAO)"},
    {"cdsConsFornecedor", "", "dspAuxiliar", "sdsAuxiliar", kText, kAll,
     "ID integer req; ID_FORNECEDORTIPO integer req; NOMEFANTASIA string(50) req; "
     "RAZAOSOCIAL string(80) req; ENDERECO string(50); ENDERECONUM string(10); "
     "COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer req; "
     "CEP string(10) mask(99.999-999); UF char(2); FONE1 string(18); FONE2 string(18); "
     "FAX1 string(18); FAX2 string(18); CELULAR1 string(18); CELULAR2 string(18); "
     "EMAIL1 string(100); EMAIL2 string(100); CPF string(14) mask(999.999.999-99); "
     "CNPJ string(18) mask(99.999.999/9999-99); CONTATO1 string(34); CONTATO2 string(34); "
     "CONTATO3 string(34); INSMUNICIPAL string(20); DTCADASTRO date; OPTSIMPLE char(1); "
     "DATA_ALT timestamp; INSESTADUAL string(20); CIDADE string(40); "
     "NOMEFORNECEDORTIPO string(30) req; PF_PJ char(1) req; ID_RAMO_ATIVIDADE integer req; "
     "ID_RAMO_ATUACAO integer req; NAO_ENVIA_EMAIL char(1); NAO_ENVIA_SMS char(1); OBS1 memo; "
     "ID_PLANO_CONTA integer"},
    {"cdsConsVendedor", "", "dspAuxiliar", "sdsAuxiliar", kText, kAll,
     "ID smallint req; NOME string(50) req; ENDERECO string(50); ENDERECONUM string(10); "
     "COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer req; CEP string(10); "
     "UF char(2); FONE1 string(18); FONE2 string(18); FAX1 string(18); FAX2 string(18); "
     "CELULAR1 string(18); CELULAR2 string(18); EMAIL1 string(100); EMAIL2 string(100); "
     "CPF string(14); RG string(14); DTNASCIMENTO date req; COMISSAO decimal(15,2); "
     "ATIVO char(1); DATA_ALT date mask(!99/99/0000;1;_); "
     "DTCADASTRO date mask(!99/99/0000;1;_); CIDADE string(40)"},
};
// clang-format on

// Datasets whose keys the code that fills them sets (a region's cities, keyed by the region, and
// a customer's exchange credit, keyed by the customer): a new row gets no generated key.
const char *const kCustomersHandKeyed[] = {
    "cdsVendedor_Regiao_Municipio", "cdsCliente_Troca_Haver",
};

// Datasets whose name does not lead to a generator (the lookup and search variants): a new row
// would fail on the missing generator, so it gets no generated key either.
const char *const kCustomersWithoutGenerator[] = {
    "cdsClienteLookup", "cdsConsCliente", "cdsConsFornecedor", "cdsConsVendedor",
    "cdsLimiteCliente",
};

// Text of the person type for the xPF_PJ field, shared by the customer and supplier handlers so
// that both registries word it alike.
QString customersPessoa(const CalcRow &r)
{
    // Only an exact "F" gives "P.Fisica". Any other value gives "P.Jurídica", including "J", a
    // lower-case "f" and the empty text of a row whose type has not been filled in yet.
    return word(r.text("PF_PJ") == QLatin1String("F") ? u"P.Fisica" : u"P.Jurídica");
}

} // namespace

// The steps build on each other: the datasets are declared, the member pointers are filled from
// them by name, the calculated fields are bound through those members, and last the module is
// joined to the others. DMClient must exist before this runs, since its shared provider is fetched
// here. To add a dataset, declare it in a table above, give it a member and list that member
// below; if its rows get no generated key, name it in one of the two key lists too.
CustomersData::CustomersData(QObject *parent) : DataModule(QStringLiteral("CustomersData"), parent)
{
    // These fifteen datasets each name a provider and a server dataset of their own.
    // cdsLimiteCliente has no table name: its design query gives the two columns their types and,
    // through "where 1=0", returns no row.
    for (const DataSetDecl &decl : kCustomersDataSets)
        declare(decl);
    // This provider belongs to the main client module and is only borrowed here. It is fetched
    // once, and the three search datasets are all attached to the same object.
    DataSetProvider *shared = DMClient->provider(QStringLiteral("dspAuxiliar"));
    // Each declaration is copied, not taken by reference as in the loop above, because its
    // provider name is changed and the table is constant.
    for (DataSetDecl decl : kCustomersSearchDataSets) {
        // The name in the table refers to a provider of another module. It is blanked so that this
        // module does not declare the dataset against that name, and the provider object is
        // attached directly instead.
        decl.provider = "";
        declare(decl)->setProvider(shared);
    }
// One identifier gives both the pointer to the member and its name as text:
// CUSTOMERS_DATASET(cdsCliente) becomes {&CustomersData::cdsCliente, "cdsCliente"}. The two cannot
// drift apart, and a misspelt member does not compile.
#define CUSTOMERS_DATASET(name) {&CustomersData::name, #name}
    // The list covers the fifteen datasets of the first table and the three search sets of the
    // second. A dataset left out would still be declared, but its member would not be set here.
    // Members inherited from PartyLookups fit in the same array because a pointer to a base
    // class's member converts to one of the derived class.
    const std::pair<ClientDataSet *CustomersData::*, const char *> members[] = {
        CUSTOMERS_DATASET(cdsCliente), CUSTOMERS_DATASET(cdsClienteLookup),
        CUSTOMERS_DATASET(cdsClienteTipo), CUSTOMERS_DATASET(cdsFornecedor),
        CUSTOMERS_DATASET(cdsFornecedorTipo), CUSTOMERS_DATASET(cdsVendedor),
        CUSTOMERS_DATASET(cdsTransportadora), CUSTOMERS_DATASET(cdsConsCliente),
        CUSTOMERS_DATASET(cdsConsFornecedor), CUSTOMERS_DATASET(cdsConsVendedor),
        CUSTOMERS_DATASET(cdsVendedor_Regiao), CUSTOMERS_DATASET(cdsVendedor_Regiao_Municipio),
        CUSTOMERS_DATASET(cdsCliente_Troca_Haver), CUSTOMERS_DATASET(cdsClienteFilhos),
        CUSTOMERS_DATASET(cdsEmpresas_SMS), CUSTOMERS_DATASET(cdsSMS_CLIENTES),
        CUSTOMERS_DATASET(cdsSMS_FORNECEDORES), CUSTOMERS_DATASET(cdsLimiteCliente),
    };
#undef CUSTOMERS_DATASET
    // The lookup is by name, so both declaration loops must have run. Setting the inherited
    // members here is also what lets code that knows only PartyLookups reach the same datasets, as
    // the lookup dialogs do through partyLookups().
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));

    // These five datasets are the ones whose declarations hold "calc" fields, and each needs its
    // handler here for those fields to get a value. The members named must already be filled, so
    // this follows the loop above. Lookup fields such as lookupVendedor are not listed: their
    // declaration already says where the value comes from.
    bindCalcFields<CustomersData>({
        {&CustomersData::cdsCliente, &CustomersData::cdsClienteCalcFields},
        {&CustomersData::cdsConsCliente, &CustomersData::cdsConsClienteCalcFields},
        {&CustomersData::cdsFornecedor, &CustomersData::cdsFornecedorCalcFields},
        {&CustomersData::cdsCliente_Troca_Haver, &CustomersData::cdsCliente_Troca_HaverCalcFields},
        {&CustomersData::cdsClienteFilhos, &CustomersData::cdsClienteFilhosCalcFields},
    });

    // Collects the datasets whose new rows must not get a generated key, seven names from the two
    // lists, which are kept apart because their reasons differ.
    QStringList noKey;
    // Here the code that inserts the row must set its key fields itself. cdsVendedor_Regiao is not
    // in the list, although the table of its cities is.
    for (const char *name : kCustomersHandKeyed)
        noKey << QString::fromLatin1(name);
    // These names are plain text that the compiler does not check against the members, unlike the
    // macro's list above. After renaming a dataset, change it here too, or its old name stays in
    // the list and the new one is not exempt.
    for (const char *name : kCustomersWithoutGenerator)
        noKey << QString::fromLatin1(name);
    // Lookup fields point into the client modules (municipalities, customer types), made before
    // this one; and every area shows a customer's, seller's or supplier's name through this
    // module's datasets, so the lookups of the modules made before it are resolved here too.
    joinClientModules(noKey);
    offerLookupTargets();
}

// The dataset members are plain pointers, so destroying the module does not delete the datasets
// through them.
CustomersData::~CustomersData() = default;

// --- calculated fields ---------------------------------------------------------------------------

void CustomersData::cdsClienteCalcFields(ClientDataSet &DataSet)
{
    // Handler of the customer registry's rows, reached through the binding made in the
    // constructor. CalcRow reads and writes the row by field name, so the names used here must
    // match the field texts in the declaration of cdsCliente. The row object is const, yet set()
    // still writes: the value goes to the dataset, not into the object.
    const CalcRow r(DataSet);
    // The search dataset's handler builds xAtivo with the same call, so the registry and the
    // search list word the flag alike.
    r.set("xAtivo", simNao(r.text("ATIVO")));
    // The helper reads PF_PJ from the row itself, so the dataset handed to it must have that
    // field.
    r.set("xPF_PJ", customersPessoa(r));
}

// The search rows carry PF_PJ too, but cdsConsCliente declares xAtivo as its only calculated
// field. To show the person type in the search list, first declare xPF_PJ for that dataset, then
// set it here.
void CustomersData::cdsConsClienteCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xAtivo", simNao(r.text("ATIVO")));
}

// Suppliers have no ATIVO field, so the person type is the only text worked out for them. The
// search dataset cdsConsFornecedor declares no calculated field and has no handler.
void CustomersData::cdsFornecedorCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xPF_PJ", customersPessoa(r));
}

// The balance is worked out from the row as it was loaded and is not stored. It serves for
// showing: code that spends or takes back credit reads the balance again with travarSaldoHaver,
// under a lock, because another till may have changed it since.
void CustomersData::cdsCliente_Troca_HaverCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // Credited less used: 150.00 credited and 40.00 used give 110.00. The difference is not held
    // at zero, so 100.00 credited and 120.00 used would give -20.00.
    r.set("xSaldo_Valor_Haver", money(r.num("VALOR_HAVER") - r.num("VALOR_HAVER_USADO")));
}

// The age is calculated instead of stored, so it moves on with the calendar without any row being
// written.
void CustomersData::cdsClienteFilhosCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The reference day comes first and the birth date second; both are dates, so swapping them
    // would still compile. Today is taken from the clock of the machine the program runs on, so a
    // wrong clock there gives a wrong age.
    r.set("xIdadeAtual", CalculaIdade(QDate::currentDate(), r.date("DTNASCFILHOS")));
}

// --- the accessor --------------------------------------------------------------------------------

CustomersData &customersData()
{
    // The name must be the same text the constructor passes to DataModule, since the module is
    // looked up by it. Renaming one without the other would leave this accessor asking for a name
    // no module carries.
    return areaDataModule<CustomersData>(QStringLiteral("CustomersData"));
}
