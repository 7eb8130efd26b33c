/*
 * Declares the clinic's datasets from one table, points the module's members at them, and fills
 * them through query methods that build a statement and hand it to selecionar or pegarValor. Rows
 * reach the caller through the dataset members, so two methods that load the same dataset replace
 * each other's rows; cdsAuxiliar in particular is shared by four unrelated queries. Calculated
 * columns are filled by handlers hooked up in the constructor, which pass the row's values through
 * small text and arithmetic helpers. The constructor's order matters: declare, fetch pointers,
 * resolve lookups, hook handlers, then set up the module. Query fragments passed in by callers go
 * into the statement as written, so their leading spaces and their "and" are part of the contract.
 */
#include "verticals/clinic/DMClientClinica.h"

#include "customers/CustomersData.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "verticals/clinic/ClinicaTexto.h"

// The constructors below do not set these two pointers; the destructors reset them when they still
// refer to the object being destroyed. Code that reads them has to allow for null before the
// assignment and after the destruction.
TDM_Clinica_Server *DM_Clinica_Server = nullptr;
TDM_Client_Clinica *DM_Client_Clinica = nullptr;

namespace {

using namespace DeclShorthands;

// There is no semicolon at the end, so a declaration that goes on after this macro must add its
// own, as CL_PROFISSIONAIS does with ATIVO_DATA ";" before its lookup column.
#define ATIVO_DATA "ATIVO char(1); DATA_ALT date"
// The parenthesis is left open on purpose: the user of the macro appends the column to fetch and
// closes it. TIPO_PAGTO_LOOKUP "DESCRICAO)" gives the payment type's description, and the same
// prefix with SOMAR_CAIXA gives its cash flag, all matched on the same key.
#define TIPO_PAGTO_LOOKUP "lookup(DMClient.cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, "
// The key has two parts, paired by position: ID_CLIENTE matches ID and ID_EMPRESA matches
// ID_EMPRESA. A patient id alone is not enough, since the client key includes the company.
#define PACIENTE_LOOKUP                                                                            \
    "lookCLiente string(50) lookup(CustomersData.cdsCliente, ID_CLIENTE;ID_EMPRESA=ID;ID_EMPRESA, NOME)"

// Registries and records first, then treatments and their attached tables, then the report
// datasets; read-only queries take their columns from their text.
const DataSetDecl kDataSetsClinica[] = {
    {"cdsAuxiliar", "", "dspAuxiliar", "sdsAuxiliar", kText, kAll, ""},
    {"cdsCL_Procedimento", "CL_PROCEDIMENTO", "dspCL_Procedimento", "sdsCL_Procedimento", kText,
     kAll,
     "ID integer req key; ID_EMPRESA integer req key; DESCRICAO string(50); ATIVO char(1);"
     "DATA_ALT date; ID_GRUPO_PROCEDIMENTO integer req; MENSALIDADE char(1);"
     "xAtivo string(10) calc",
     "select * from CL_PROCEDIMENTO"},
    {"cdsCL_Grupo_Procedimento", "CL_GRUPO_PROCEDIMENTO", "dspCL_Grupo_Procedimento",
     "sdsCL_Grupo_Procedimento", kText, kAll,
     "ID integer req key; DESCRICAO string(50);" ATIVO_DATA},
    {"cdsCL_Especialidades", "CL_ESPECIALIDADES", "dspCL_Especialidades", "sdsCL_Especialidades",
     kText, kAll, "ID integer req key; DESCRICAO string(50);" ATIVO_DATA},
    {"cdsCL_Profissionais", "CL_PROFISSIONAIS", "dspCL_Profissionais", "sdsCL_Profissionais",
     kText, kAll,
     "ID integer req key; ID_EMPRESA integer req key; ID_ESPECIALIDADE integer req;"
     "NOME string(50); NUM_REGISTRO string(20);" ATIVO_DATA ";"
     "lookEspecialidade string(50) lookup(cdsCL_Especialidades, ID_ESPECIALIDADE=ID, DESCRICAO)"},
    {"cdsConsProfissionais", "CL_PROFISSIONAIS", "dspConsProfissionais", "sdsConsProfissionais",
     kText, kAll,
     "ID integer req key; ID_EMPRESA integer req key; ID_ESPECIALIDADE integer req;"
     "NOME string(50); NUM_REGISTRO string(20);" ATIVO_DATA},
    {"cdsCL_Profissionais_Procedimentos", "CL_PROFISSIONAIS_PROCEDIMENTOS",
     "dspCL_Profissionais_Procedimentos", "sdsCL_Profissionais_Procedimentos", kText, kAll,
     "ID_PROFISSIONAL integer req key; ID_EMPRESA integer req key; ID_PROCEDIMENTO integer req "
     "key; COMISSAO decimal(18,2) fmt(#,##0.00); DATA_ALT date;"
     "lookProcedimento string(50) lookup(cdsCL_Procedimento, ID_PROCEDIMENTO;ID_EMPRESA=ID;"
     "ID_EMPRESA, DESCRICAO)"},
    // Agreements are saved by their key alone.
    {"cdsCL_Convenio", "CL_CONVENIO", "dspCL_Convenio", "sdsCL_Convenio", kText, kKeyOnly,
     "ID integer req key; ID_EMPRESA integer req key; DESCRICAO string(50);" ATIVO_DATA ";"
     "COMISSAO single"},
    {"cdsCL_Procedimentos_Convenio", "CL_PROCEDIMENTOS_CONVENIO", "dspCL_Procedimentos_Convenio",
     "sdsCL_Procedimentos_Convenio", kText, kAll,
     "ID_PROCEDIMENTO integer req key; ID_EMPRESA integer req key; ID_CONVENIO integer req key;"
     "VALOR decimal(18,2) fmt(#,##0.00); DATA_ALT date;"
     "lookConvenio string(50) lookup(cdsCL_Convenio, ID_CONVENIO;ID_EMPRESA=ID;ID_EMPRESA, "
     "DESCRICAO)"},
    {"cdsConsProcedimentos", "", "dspConsProcedimentos", "sdsConsProcedimentos", kText, kAll, ""},
    {"cdsCL_PerguntasAnamnese", "CL_PERGUNTASANAMNESE", "dspCL_PerguntasAnamnese",
     "sdsCL_PerguntasAnamnese", kText, kAll,
     "ID integer req key; DESCRICAO string(400);" ATIVO_DATA},
    {"cdsCL_Finalidade", "CL_FINALIDADE", "dspCL_Finalidade", "sdsCL_Finalidade", kText, kAll,
     "ID integer req key; DESCRICAO string(50);" ATIVO_DATA},
    {"cdsCL_Consentimento", "CL_CONSENTIMENTO", "dspCL_Consentimento", "sdsCL_Consentimento",
     kText, kAll,
     "ID integer req key; DESCRICAO string(100); OBSERVACAO memo; DATA_ALT date; ATIVO char(1)"},
    {"cdsCL_Solicitacoes", "CL_SOLICITACOES", "dspCL_Solicitacoes", "sdsCL_Solicitacoes", kText,
     kAll,
     "ID integer req key; DESCRICAO string(100); OBSERVACAO memo; DATA_ALT date; ATIVO char(1)"},
    {"cdsCL_ClasseMedicamentos", "CL_CLASSEMEDICAMENTOS", "dspCL_ClasseMedicamentos",
     "sdsCL_ClasseMedicamentos", kText, kAll,
     "ID integer req key; DESCRICAO string(50); DATA_ALT date; ATIVO char(1)"},
    {"cdsCL_MEdicamentos", "CL_MEDICAMENTOS", "dspCL_MEdicamentos", "sdsCL_MEdicamentos", kText,
     kAll,
     "ID integer req key; DESCRICAO string(50); DATA_ALT date; ATIVO char(1);"
     "ID_CLASSEMEDICAMENTO integer req"},
    {"cdsCL_CID", "CL_CID", "dspCL_CID", "sdsCL_CID", kText, kAll,
     "ID integer req key; CID string(10); ESPECIFICACAO string(500);" ATIVO_DATA},
    {"cdsCL_Mod_Prescricoes", "CL_MOD_PRESCRICOES", "dspCL_Mod_Prescricoes",
     "sdsCL_Mod_Prescricoes", kText, kAll,
     "ID integer req key; DATA_ALT date; ID_MEDICAMENTO integer req; POSSOLOGIA string(1000);"
     "QUANTIDADE decimal(18,2); ID_UNIDADE integer req; ATIVO char(1);"
     "lookMedicamento string(50) lookup(cdsCL_MEdicamentos, ID_MEDICAMENTO=ID, DESCRICAO);"
     "lookUnidade string(50) lookup(DMClient.cdsUnidadeMedida, ID_UNIDADE=ID, DESCRICAO)"},
    {"cdsConsMod_Prescricoes", "", "dspConsMod_Prescricoes", "sdsConsMod_Prescricoes", kText,
     kAll, ""},
    {"cdsCL_Config", "CL_CONFIG", "dspCL_Config", "sdsCL_Config", kText, kAll,
     "ID integer req key; ID_EMPRESA integer req key; MINUTOS_ATEND integer;"
     "CAMINHO_GED string(400); DATA_ALT date; CAMINHO_TIMBRE string(400);"
     "lookEmpresa string(50) lookup(DMClient.cdsEmpresa, ID_EMPRESA=ID, NOMEFANTASIA)"},
    {"cdsCL_CLiente_NUm_Prontuario", "CL_CLIENTE_NUM_PRONTUARIO", "dspCL_CLiente_NUm_Prontuario",
     "sdsCL_CLiente_NUm_Prontuario", kText, kAll,
     "ID_CLIENTE integer req key; ID_EMPRESA integer req key; ID_ESPECIALIDADE integer req key;"
     "NUMERO integer; DATA_ALT date; xNumero string(10) calc;"
     "lookEspecialidade string(50) lookup(cdsCL_Especialidades, ID_ESPECIALIDADE=ID, "
     "DESCRICAO);" PACIENTE_LOOKUP},
    {"cdsCL_Cliente_Convenio", "CL_CLIENTE_CONVENIO", "dspCL_Cliente_Convenio",
     "sdsCL_Cliente_Convenio", kText, kAll,
     "ID_CLIENTE integer req key; ID_EMPRESA integer req key; ID_COVENIO integer req key;"
     "DATA_ALT date;"
     "lookConvenio string(50) lookup(cdsCL_Convenio, ID_COVENIO;ID_EMPRESA=ID;ID_EMPRESA, "
     "DESCRICAO)"},
    {"cdsCL_Anamnese_Cliente", "CL_ANAMNESE_CLIENTE", "dspCL_Anamnese_Cliente",
     "sdsCL_Anamnese_Cliente", kText, kAll,
     "ID integer req key; ID_EMPRESA integer req key; ID_CLIENTE integer req; DATA date;"
     "OBSERVACAO memo;"
     "lookCliente string(50) lookup(CustomersData.cdsCliente, ID_CLIENTE;ID_EMPRESA=ID;ID_EMPRESA, "
     "NOME)"},
    {"cdsConsAnamnese_Cliente", "", "dspConsAnamnese_Cliente", "sdsConsAnamnese_Cliente", kText,
     kAll, ""},
    {"cdsCL_Anamnese_Cli_Perg", "CL_ANAMNESE_CLI_PERG", "dspCL_Anamnese_Cli_Perg",
     "sdsCL_Anamnese_Cli_Perg", kText, kAll,
     "ID_ANAMNESE integer req key; ID_EMPRESA integer req key; ID_PERGUNTA integer req key;"
     "RESPOSTA string(500);"
     "lookPergunta string(400) lookup(cdsCL_PerguntasAnamnese, ID_PERGUNTA=ID, DESCRICAO)"},
    // Treatments are saved by their key alone; the design text reads the row with id 0.
    {"cdsCL_Tratamentos", "CL_TRATAMENTOS", "dspCL_Tratamentos", "sdsCL_Tratamentos", kText,
     kKeyOnly, "", "select * from CL_TRATAMENTOS where ID = 0"},
    {"cdsConsTratamentos", "", "dspConsTratamentos", "sdsConsTratamentos", kText, kAll, ""},
    {"cdsHistoricoTratamento", "", "dspHistoricoTratamento", "sdsHistoricoTratamento", kText,
     kAll, ""},
    {"cdsCL_TratamentoItem", "CL_TRATAMENTOITEM", "dspCL_TratamentoItem", "sdsCL_TratamentoItem",
     kText, kAll, ""},
    {"cdsConsTratamentosItens", "", "dspConsTratamentosItens", "sdsConsTratamentosItens", kText,
     kAll,
     "ID integer; ID_TRATAMENTO integer; ID_EMPRESA integer; ID_PROCEDIMENTO integer;"
     "DESCRICAO string(50); VALOR decimal(18,2) fmt(#,##0.00);"
     "VALOR_DESCONTO decimal(18,2) fmt(#,##0.00); DENTE integer; STATUS_PROC char(1);"
     "FACE1 char(1); FACE2 char(1); FACE3 char(1); FACE4 char(1); FACE5 char(1);"
     "xStatusProc string(20) calc"},
    {"cdsCL_Trat_Item_Prof_Adic", "CL_TRAT_ITEM_PROF_ADIC", "dspCL_Trat_Item_Prof_Adic",
     "sdsCL_Trat_Item_Prof_Adic", kText, kAll,
     "ID integer req key; ID_ITEM integer req key; ID_TRATAMENTO integer req key;"
     "ID_EMPRESA integer req key; ID_PROFISSIONAL integer req;"
     "COMISSAO decimal(18,2) fmt(#,##0.00);"
     "lookProfissional string(50) lookup(cdsCL_Profissionais, ID_PROFISSIONAL;ID_EMPRESA=ID;"
     "ID_EMPRESA, NOME)"},
    {"cdsCL_TratamentoPagto", "CL_TRATAMENTOPAGTO", "dspCL_TratamentoPagto",
     "sdsCL_TratamentoPagto", kText, kAll,
     "ID integer req key; ID_TRATAMENTO integer req key; ID_EMPRESA integer req key;"
     "ID_TIPOPAGAMENTO integer req; VALOR decimal(12,2) fmt(#,##0.00); DATA date;"
     "lookTipoPagto string(30) " TIPO_PAGTO_LOOKUP "DESCRICAO);"
     "lookupgerarareceber string(1) " TIPO_PAGTO_LOOKUP "GERAR_A_RECEBER);"
     "lookupChamaCheque string(1) " TIPO_PAGTO_LOOKUP "CHAMA_CAD_CHEQUE_EXTERNO);"
     "lookupSomaCaixa string(1) " TIPO_PAGTO_LOOKUP "SOMAR_CAIXA)"},
    {"cdsConsPagtosTratamento", "", "dspConsPagtosTratamento", "sdsConsPagtosTratamento", kText,
     kAll, ""},
    {"cdsCL_Tratam_Lancto_A_Rec", "CL_TRATAM_LANCTO_A_REC", "dspCL_Tratam_Lancto_A_Rec",
     "sdsCL_Tratam_Lancto_A_Rec", kText, kAll, ""},
    {"cdsCL_Tratamentos_Caixa_Mov", "CL_TRATAMENTO_CAIXA_MOVIMENTO",
     "dspCL_Tratamentos_Caixa_Mov", "sdsCL_Tratamentos_Caixa_Mov", kText, kAll, ""},
    {"cdsCL_Trat_Arquivos", "CL_TRAT_ARQUIVOS", "dspCL_Trat_Arquivos", "sdsCL_Trat_Arquivos",
     kText, kAll, ""},
    {"cdsCL_Trat_Prescricoes", "CL_TRAT_PRESCRICOES", "dspCL_Trat_Prescricoes",
     "sdsCL_Trat_Prescricoes", kText, kAll,
     "ID integer req key; ID_TRATAMENTO integer req key; ID_EMPRESA integer req key;"
     "ID_MEDICAMENTO integer req; QUANTIDADE string(30); POSOLOGIA string(3000);"
     "ID_UNIDADE integer req; MEDICAMENTO string(3000);"
     "lookUnidade string(50) lookup(DMClient.cdsUnidadeMedida, ID_UNIDADE=ID, DESCRICAO)"},
    {"cdsCL_Trat_Solicitacoes", "CL_TRAT_SOLICITACOES", "dspCL_Trat_Solicitacoes",
     "sdsCL_Trat_Solicitacoes", kText, kAll, ""},
    {"cdsCL_Trat_Consentimento", "CL_TRAT_CONSENTIMENTO", "dspCL_Trat_Consentimento",
     "sdsCL_Trat_Consentimento", kText, kAll,
     "ID integer req key; ID_TRATAMENTO integer req key; ID_EMPRESA integer req key;"
     "CONSENTIMENTO memo; ID_CONSENTIMENTO integer req;"
     "lookConsentimento string(100) lookup(cdsCL_Consentimento, ID_CONSENTIMENTO=ID, DESCRICAO)"},
    {"cdsConsHistTratPrescricao", "", "dspConsHistTratPrescricao", "sdsConsHistTratPrescricao",
     kText, kAll, ""},
    {"cdsConsHistoricoTratSolic", "", "dspConsHistoricoTratSolic", "sdsConsHistoricoTratSolic",
     kText, kAll, ""},
    {"cdsConsHistoricoTratArq", "", "dspConsHistoricoTratArq", "sdsConsHistoricoTratArq", kText,
     kAll, ""},
    {"cdsConsHistoricoTrarCons", "", "dspConsHistoricoTrarCons", "sdsConsHistoricoTrarCons",
     kText, kAll, ""},
    {"cdsRelTratamentos", "", "dspRelTratamentos", "sdsRelTratamentos", kText, kAll,
     "ID integer; DATA date; HORA time fmt(hh:nn); STATUS char(1);"
     "VALOR_TOTAL decimal(18,2) fmt(#,##0.00); NOME string(60); NOME_PROFISSIONAL string(50);"
     "DESC_TRATAMENTO string(50); VALOR decimal(18,2) fmt(#,##0.00);"
     "VALOR_DESCONTO decimal(18,2) fmt(#,##0.00); FORMAPAGTO string(30);"
     "xVl_Desconto float calc fmt(#,##0.00); xValor float calc fmt(#,##0.00);"
     "xValorTotal float calc fmt(#,##0.00)"},
    {"cdsRelTratamentoSimples", "", "dspRelTratamentoSimples", "sdsRelTratamentoSimples", kText,
     kAll,
     "ID integer; DATA date; HORA time fmt(hh:nn); STATUS char(1);"
     "VALOR_TOTAL decimal(18,2) fmt(#,##0.00); NOME string(60); NOME_PROFISSIONAL string(50);"
     "FORMAPAGTO string(30); xValor_Total float calc fmt(#,##0.00)"},
    {"cdsRelAnamneseCLiente", "", "dspRelAnamneseCLiente", "sdsRelAnamneseCLiente", kText, kAll,
     ""},
    // The end of the certificate's appointment is worked out from its start.
    {"cdsRelAtestados", "", "dspRelAtestados", "sdsRelAtestados", kText, kAll,
     "FINALIDADE string(50); RESPONSAVEL string(50); NOME string(60); DATA date;"
     "HORA time fmt(hh:nn); HORA_FIM string(28) calc; REPOUSO integer;"
     "NOME_PROFISSIONAL string(50); NUM_REGISTRO string(20); NOMEFANTASIA string(50);"
     "NOME_MUNIC string(43); CAMINHO_TIMBRE string(400); REPOUSODIASHORAS string(7);"
     "HORAENTRADA time fmt(hh:nn); HORASAIDA time fmt(hh:nn); CID string(10);"
     "DATA_ATESTADO date"},
    {"cdsRelConsentimentos", "", "dspRelConsentimentos", "sdsRelConsentimentos", kText, kAll, ""},
    {"cdsRelSolicitacoes", "", "dspRelSolicitacoes", "sdsRelSolicitacoes", kText, kAll, ""},
    {"cdsRelReceituario", "", "dspRelReceituario", "sdsRelReceituario", kText, kAll, ""},
    {"cdsRelComissaoPagto", "", "dspRelComissaoPagto", "sdsRelComissaoPagto", kText, kAll,
     "NOME_CLIENTE string(60); NOME_PROFISSIONAL string(50); NUM_REGISTRO string(20);"
     "DATA_TRATAMENTO date; DT_PAGAMENTO date; VALOR decimal(15,2) fmt(#,##0.00);"
     "DESCR_PROCEDIMENTO string(50); COMISSAO decimal(18,2) fmt(#,##0.00); TRATAMENTO integer;"
     "ID_ITEM integer; ID_EMPRESA integer; COMISSAO_CONVENIO single fmt(#,##0.00);"
     "TARIFA_CARTAO decimal(15,2) fmt(#,##0.00); xValor float calc fmt(#,##0.00);"
     "xValorPagar float calc fmt(#,##0.00); xSomaComTar float calc fmt(#,##0.00);"
     "xLiquido float calc fmt(#,##0.00)"},
    {"cdsRelTipoPagtos", "", "dspRelTipoPagtos", "sdsRelTipoPagtos", kText, kAll,
     "DESCRICAO string(30); TARIFA_CARTAO decimal(15,2) fmt(#,##0.00);"
     "VALORBRUTO decimal(18,2) fmt(#,##0.00); xValorLiquido float calc fmt(#,##0.00)"},
    {"cdsClientesSemTratamentos", "", "dspClientesSemTratamentos", "sdsClientesSemTratamentos",
     kText, kAll, ""},
    {"cdsRelRetornosTratamentos", "", "dspRelRetornosTratamentos", "sdsRelRetornosTratamentos",
     kText, kAll, ""},
    {"cdsRelAgenda", "", "dspRelAgenda", "sdsRelAgenda", kText, kAll, ""},
};

#undef ATIVO_DATA
#undef TIPO_PAGTO_LOOKUP
#undef PACIENTE_LOOKUP

// The treatment consultation: treatments whose patient, professional and agreement exist.
const char *const kConsTratamentos =
    "select T.ID, T.DATA, T.HORA, C.NOME as NOMECLIENTE, P.NOME as NOMEPROF, "
    "cast(case C.PF_PJ when 'F' then C.CPF when 'J' then C.CNPJ else '' end as varchar(18)) "
    "as CPFCNPJ, T.ID_PROFISSIONAL, T.HORAFIM, T.OBSERVACAO, "
    "cast(case T.STATUS when 'A' then 'Agendado' when 'C' then 'Confirmou' "
    "when 'S' then 'Sala de Espera' when 'N' then 'Não Compareceu' when 'R' then 'Remarcou' "
    "when 'D' then 'Desmarcou' when 'F' then 'Finalizado' else '' end as varchar(14)) as STATUS, "
    "T.PRONTUARIO, T.QUEIXAPRINCIPAL, T.HISTDOENCAATUAL, T.PESO, T.ALTURA, T.CIRC_ABDOMINAL, "
    "T.IMC, T.ID_CLIENTE, T.ID_CONVENIO, CV.DESCRICAO as CONVENIO "
    "from CL_TRATAMENTOS T "
    "join CLIENTE C on C.ID = T.ID_CLIENTE and C.ID_EMPRESA = T.ID_EMPRESA "
    "join CL_PROFISSIONAIS P on P.ID = T.ID_PROFISSIONAL and P.ID_EMPRESA = T.ID_EMPRESA "
    "join CL_CONVENIO CV on CV.ID = T.ID_CONVENIO and CV.ID_EMPRESA = T.ID_EMPRESA "
    "where T.ID_EMPRESA = ";

// Stops before the where clause so that a caller can add another join first, as the query by
// patient does. The trailing space is needed because callers append "where" or "join" directly.
// The inner join leaves out items whose procedure does not exist in the same company.
const char *const kConsItens =
    "select I.ID, I.ID_TRATAMENTO, I.ID_EMPRESA, I.ID_PROCEDIMENTO, P.DESCRICAO, I.VALOR, "
    "I.VALOR_DESCONTO, I.DENTE, I.STATUS_PROC, I.FACE1, I.FACE2, I.FACE3, I.FACE4, I.FACE5 "
    "from CL_TRATAMENTOITEM I "
    "join CL_PROCEDIMENTO P on P.ID = I.ID_PROCEDIMENTO and P.ID_EMPRESA = I.ID_EMPRESA ";

using ClinicaTexto::n;

} // namespace

// Passes on only the module name and the parent; the global pointer is left for the creator to
// set.
TDM_Clinica_Server::TDM_Clinica_Server(QObject *parent)
    : VerticalServerModule(QStringLiteral("DM_Clinica_Server"), parent)
{
}

TDM_Clinica_Server::~TDM_Clinica_Server()
{
    // Compares before clearing, so destroying a second instance does not wipe out a pointer that
    // already refers to another one.
    if (DM_Clinica_Server == this)
        DM_Clinica_Server = nullptr;
}

// Builds the module in a fixed sequence. Datasets have to be declared before they can be fetched
// by name, and the members have to be set before the handlers are attached through them, since
// those lines dereference the members.
TDM_Client_Clinica::TDM_Client_Clinica(QObject *parent)
    : VerticalDataModule(QStringLiteral("DM_Client_Clinica"), parent)
{
    // One pass over the table declares the datasets that have a provider. A new dataset needs an
    // entry there, and also a member assignment below if code is to reach it through a member.
    for (const DataSetDecl &decl : kDataSetsClinica)
        declare(decl);
    // An in-memory dataset with no table, provider or query behind it. xValor and xValorPagar
    // carry the names of the calculated columns in cdsRelComissaoPagto, but here they are plain
    // stored floats, so no handler computes them and whoever adds the rows must supply the values.
    cdsDadosRelComissao = declareMemory(
        "cdsDadosRelComissao",
        "NOME_PROFISSIONAL string(100); TRATAMENTO integer; NOME_CLIENTE string(100);"
        "DATA_TRATAMENTO date; DT_PAGAMENTO date; xValor float fmt(#,##0.00);"
        "DESCR_PROCEDIMENTO string(100); COMISSAO float fmt(#,##0.00);"
        "xValorPagar float fmt(#,##0.00); COMISSAO_CONVENIO float fmt(#,##0.00);"
        "TARIFA_CARTAO float fmt(#,##0.00)");
    // Fetches an already declared dataset by name. The names are string literals that the compiler
    // can't check against the table, so a renamed entry must be changed in both places, odd
    // capitals included.
    auto ds = [this](const char *name) { return dataSet(QString::fromLatin1(name)); };
    // Scratch dataset for short-lived results. Procedure checks, procedure cloning and both
    // maximum queries load it, so rows must be read before the next of those calls.
    cdsAuxiliar = ds("cdsAuxiliar");
    cdsCL_Procedimento = ds("cdsCL_Procedimento");
    cdsCL_Grupo_Procedimento = ds("cdsCL_Grupo_Procedimento");
    cdsCL_Especialidades = ds("cdsCL_Especialidades");
    cdsCL_Profissionais = ds("cdsCL_Profissionais");
    // A second dataset over CL_PROFISSIONAIS, so that a search for professionals can run without
    // disturbing the rows held in cdsCL_Profissionais.
    cdsConsProfissionais = ds("cdsConsProfissionais");
    cdsCL_Profissionais_Procedimentos = ds("cdsCL_Profissionais_Procedimentos");
    // Source of the lookConvenio columns in cdsCL_Procedimentos_Convenio and
    // cdsCL_Cliente_Convenio as well as a registry in its own right.
    cdsCL_Convenio = ds("cdsCL_Convenio");
    cdsCL_Procedimentos_Convenio = ds("cdsCL_Procedimentos_Convenio");
    cdsConsProcedimentos = ds("cdsConsProcedimentos");
    cdsCL_PerguntasAnamnese = ds("cdsCL_PerguntasAnamnese");
    cdsCL_Finalidade = ds("cdsCL_Finalidade");
    cdsCL_Consentimento = ds("cdsCL_Consentimento");
    cdsCL_Solicitacoes = ds("cdsCL_Solicitacoes");
    cdsCL_ClasseMedicamentos = ds("cdsCL_ClasseMedicamentos");
    // The capital E is part of the declared name, and the prescription models' lookMedicamento
    // column refers to it with the same spelling.
    cdsCL_MEdicamentos = ds("cdsCL_MEdicamentos");
    cdsCL_CID = ds("cdsCL_CID");
    cdsCL_Mod_Prescricoes = ds("cdsCL_Mod_Prescricoes");
    cdsConsMod_Prescricoes = ds("cdsConsMod_Prescricoes");
    cdsCL_Config = ds("cdsCL_Config");
    cdsCL_CLiente_NUm_Prontuario = ds("cdsCL_CLiente_NUm_Prontuario");
    cdsCL_Cliente_Convenio = ds("cdsCL_Cliente_Convenio");
    cdsCL_Anamnese_Cliente = ds("cdsCL_Anamnese_Cliente");
    cdsConsAnamnese_Cliente = ds("cdsConsAnamnese_Cliente");
    cdsCL_Anamnese_Cli_Perg = ds("cdsCL_Anamnese_Cli_Perg");
    // Holds the editable treatment row, while cdsConsTratamentos on the next line holds the joined
    // list with names and status texts. The two are loaded by different methods and can be open
    // side by side.
    cdsCL_Tratamentos = ds("cdsCL_Tratamentos");
    cdsConsTratamentos = ds("cdsConsTratamentos");
    cdsHistoricoTratamento = ds("cdsHistoricoTratamento");
    cdsCL_TratamentoItem = ds("cdsCL_TratamentoItem");
    // Holds joined item rows with the procedure's description; cdsCL_TratamentoItem holds the bare
    // table rows. Only this one has the calculated status text.
    cdsConsTratamentosItens = ds("cdsConsTratamentosItens");
    cdsCL_Trat_Item_Prof_Adic = ds("cdsCL_Trat_Item_Prof_Adic");
    cdsCL_TratamentoPagto = ds("cdsCL_TratamentoPagto");
    cdsConsPagtosTratamento = ds("cdsConsPagtosTratamento");
    cdsCL_Tratam_Lancto_A_Rec = ds("cdsCL_Tratam_Lancto_A_Rec");
    cdsCL_Tratamentos_Caixa_Mov = ds("cdsCL_Tratamentos_Caixa_Mov");
    cdsCL_Trat_Arquivos = ds("cdsCL_Trat_Arquivos");
    cdsCL_Trat_Prescricoes = ds("cdsCL_Trat_Prescricoes");
    cdsCL_Trat_Solicitacoes = ds("cdsCL_Trat_Solicitacoes");
    cdsCL_Trat_Consentimento = ds("cdsCL_Trat_Consentimento");
    cdsConsHistTratPrescricao = ds("cdsConsHistTratPrescricao");
    cdsConsHistoricoTratSolic = ds("cdsConsHistoricoTratSolic");
    cdsConsHistoricoTratArq = ds("cdsConsHistoricoTratArq");
    cdsConsHistoricoTrarCons = ds("cdsConsHistoricoTrarCons");
    cdsRelTratamentos = ds("cdsRelTratamentos");
    cdsRelTratamentoSimples = ds("cdsRelTratamentoSimples");
    cdsRelAnamneseCLiente = ds("cdsRelAnamneseCLiente");
    cdsRelAtestados = ds("cdsRelAtestados");
    cdsRelConsentimentos = ds("cdsRelConsentimentos");
    cdsRelSolicitacoes = ds("cdsRelSolicitacoes");
    cdsRelReceituario = ds("cdsRelReceituario");
    cdsRelComissaoPagto = ds("cdsRelComissaoPagto");
    cdsRelTipoPagtos = ds("cdsRelTipoPagtos");
    cdsClientesSemTratamentos = ds("cdsClientesSemTratamentos");
    cdsRelRetornosTratamentos = ds("cdsRelRetornosTratamentos");
    cdsRelAgenda = ds("cdsRelAgenda");
    // Lookup columns prefixed with DMClient or CustomersData point at datasets outside this
    // module, so both owners are passed in. This comes after the declarations because other
    // lookups point at datasets of this module, such as cdsCL_Especialidades.
    resolveLookups({DMClient, &customersData()});
    // A column marked calc in the declaration gets its value only from such a handler. Adding a
    // calculated column therefore takes two steps: the declaration in the table and the code in
    // the dataset's handler.
    cdsCL_Procedimento->onCalcFields = [this](ClientDataSet &d) { cdsCL_ProcedimentoCalcFields(d); };
    cdsCL_CLiente_NUm_Prontuario->onCalcFields = [this](ClientDataSet &d) {
        cdsCL_CLiente_NUm_ProntuarioCalcFields(d);
    };
    cdsConsTratamentosItens->onCalcFields = [this](ClientDataSet &d) {
        cdsConsTratamentosItensCalcFields(d);
    };
    cdsRelTratamentos->onCalcFields = [this](ClientDataSet &d) { cdsRelTratamentosCalcFields(d); };
    cdsRelTratamentoSimples->onCalcFields = [this](ClientDataSet &d) {
        cdsRelTratamentoSimplesCalcFields(d);
    };
    // Four calculated columns of the commission report come from this one handler, so they are
    // worked out from a single calculation and agree with each other.
    cdsRelComissaoPagto->onCalcFields = [this](ClientDataSet &d) {
        cdsRelComissaoPagtoCalcFields(d);
    };
    cdsRelTipoPagtos->onCalcFields = [this](ClientDataSet &d) { cdsRelTipoPagtosCalcFields(d); };
    cdsRelAtestados->onCalcFields = [this](ClientDataSet &d) { cdsRelAtestadosCalcFields(d); };
    // Keys made of other rows' ids (and the item number) are set by the screen.
    DataModuleCreate({QStringLiteral("cdsCL_Profissionais_Procedimentos"),
                      QStringLiteral("cdsCL_Procedimentos_Convenio"),
                      QStringLiteral("cdsCL_TratamentoItem"),
                      QStringLiteral("cdsCL_Tratam_Lancto_A_Rec"),
                      QStringLiteral("cdsCL_Tratamentos_Caixa_Mov"),
                      QStringLiteral("cdsCL_Anamnese_Cli_Perg"),
                      QStringLiteral("cdsCL_CLiente_NUm_Prontuario"),
                      QStringLiteral("cdsDadosRelComissao"),
                      QStringLiteral("cdsCL_Cliente_Convenio")});
}

TDM_Client_Clinica::~TDM_Client_Clinica()
{
    // Same guard as in the server module: only the instance that the global pointer refers to may
    // clear it.
    if (DM_Client_Clinica == this)
        DM_Client_Clinica = nullptr;
}

// Gives the base class access to the clinic's server module.
VerticalServerModule *TDM_Client_Clinica::servidor() const
{
    // Reads the global at the time of the call instead of keeping a copy, so a server module
    // created or destroyed later is picked up. The result is null while there is none.
    return DM_Clinica_Server;
}

// --- registries ------------------------------------------------------------------------------

bool TDM_Client_Clinica::LocalicarProcedimentos(int iID_Empresa, const QString &sTextSQL,
                                                const QString &sOrder)
{
    // The company number is followed directly by sTextSQL and sOrder, so each non-empty fragment
    // must start with a space. With company 3 and " and ATIVO = 'S'" the text ends in "ID_EMPRESA
    // = 3 and ATIVO = 'S'"; without the space the number and the word would run together.
    return selecionar(cdsCL_Procedimento,
                      "select * from CL_PROCEDIMENTO where ID_EMPRESA = " + n(iID_Empresa)
                          + sTextSQL + sOrder,
                      {}, QStringLiteral("Consulta Procedimentos"));
}

// Procedure groups have no company column in their declaration, so the list is the same for all
// companies and no company argument is taken.
bool TDM_Client_Clinica::LocalizarGrupoProcedimentos(const QString &sTextSQL,
                                                     const QString &sOrder)
{
    // The dummy condition 1=1 keeps the statement valid when sTextSQL is empty and lets any filter
    // begin with "and". The space after it covers the first fragment only; sOrder needs its own
    // leading space when a filter comes before it.
    return selecionar(cdsCL_Grupo_Procedimento,
                      "select * from CL_GRUPO_PROCEDIMENTO where 1=1 " + sTextSQL + sOrder, {},
                      QStringLiteral("Consulta Grupo Procedimentos"));
}

// Specialties are shared between companies. The rows loaded here are also the source of
// lookEspecialidade for professionals and for patients' record numbers, so a narrow filter also
// narrows what those columns can find.
bool TDM_Client_Clinica::LocalizarEspecialidades(const QString &sTextoSql, const QString &sOrder)
{
    return selecionar(cdsCL_Especialidades,
                      "select * from CL_ESPECIALIDADES where 1=1 " + sTextoSql + sOrder, {},
                      QStringLiteral("Consulta Especialidades"));
}

// Loads the editable professionals of one company. These rows also supply lookProfissional for the
// additional professionals of a treatment item, which matters when the list is filtered.
bool TDM_Client_Clinica::LocalicarProfissionais(int iID_Empresa, const QString &sTextSQL,
                                                const QString &sOrder)
{
    return selecionar(cdsCL_Profissionais,
                      "select * from CL_PROFISSIONAIS where ID_EMPRESA = " + n(iID_Empresa)
                          + sTextSQL + sOrder,
                      {}, QStringLiteral("Consulta Profissionais"));
}

// Runs the same statement as LocalicarProfissionais but into cdsConsProfissionais, which has no
// specialty lookup. Use it for a search that must leave the editable rows, and any edit in
// progress on them, alone.
bool TDM_Client_Clinica::ConsultarProfissionais(int iID_Empresa, const QString &sTextSQL,
                                                const QString &sOrder)
{
    return selecionar(cdsConsProfissionais,
                      "select * from CL_PROFISSIONAIS where ID_EMPRESA = " + n(iID_Empresa)
                          + sTextSQL + sOrder,
                      {}, QStringLiteral("Consulta Profissionais"));
}

// Agreements belong to a company. Reloading them with a filter changes the rows that the
// lookConvenio columns search, so a screen showing those columns needs the agreements it displays
// to be loaded here.
bool TDM_Client_Clinica::LocalizarConvenios(int iID_Empresa, const QString &sTextoSQL,
                                            const QString &sOrder)
{
    return selecionar(cdsCL_Convenio,
                      "select * from CL_CONVENIO where ID_EMPRESA = " + n(iID_Empresa)
                          + sTextoSQL + sOrder,
                      {}, QStringLiteral("Consulta Convênios"));
}

// Loads the questions shared by all companies. The answers of a patient refer to them through
// lookPergunta, which takes its text from this dataset.
bool TDM_Client_Clinica::LocalizarPerguntasAnamnese(const QString &sTextoSQL,
                                                    const QString &sOrder)
{
    return selecionar(cdsCL_PerguntasAnamnese,
                      "select * from CL_PERGUNTASANAMNESE where 1=1 " + sTextoSQL + sOrder, {},
                      QStringLiteral("Consulta Perguntas Anamnese"));
}

// Takes no company, since the declared key of CL_CID is the id alone.
bool TDM_Client_Clinica::LocalizarCID(const QString &sTextSQL, const QString &sOrder)
{
    return selecionar(cdsCL_CID, "select * from CL_CID where 1=1 " + sTextSQL + sOrder, {},
                      QStringLiteral("Consulta CID "));
}

// Medicines are not tied to a company. The prescription models show their names through
// lookMedicamento, which reads the rows loaded here.
bool TDM_Client_Clinica::SelecionaMedicamentos(const QString &sTextoWhere, const QString &sOrder)
{
    return selecionar(cdsCL_MEdicamentos,
                      "select * from CL_MEDICAMENTOS where 1=1 " + sTextoWhere + sOrder, {},
                      QStringLiteral("Consulta Medicamentos "));
}

// Has no separate order argument; an "order by" can go at the end of sWhere, after any conditions.
bool TDM_Client_Clinica::SelecionaClasseMedicamentos(const QString &sWhere)
{
    return selecionar(cdsCL_ClasseMedicamentos,
                      "select * from CL_CLASSEMEDICAMENTOS where 1=1 " + sWhere, {},
                      QStringLiteral("Seleciona Classe Medicamentos "));
}

// Loads the models' own rows for editing, active or not. ConsultaModelosPrescricoes is the
// counterpart for choosing one: it brings in the names and leaves inactive models out.
bool TDM_Client_Clinica::SelecionaModeloPrescricoes(const QString &sWhere)
{
    return selecionar(cdsCL_Mod_Prescricoes,
                      "select * from CL_MOD_PRESCRICOES where 1=1 " + sWhere, {},
                      QStringLiteral("Seleciona Modelos de Prescrições "));
}

bool TDM_Client_Clinica::SelecionaFinalidade(const QString &sWhere)
{
    return selecionar(cdsCL_Finalidade, "select * from CL_FINALIDADE where 1=1 " + sWhere, {},
                      QStringLiteral("Seleciona Finalidade"));
}

// Loads the consent texts shared by all companies. The consents attached to a treatment show their
// title through lookConsentimento, which searches these rows.
bool TDM_Client_Clinica::SelecionaConsentimentos(const QString &sWhere)
{
    return selecionar(cdsCL_Consentimento, "select * from CL_CONSENTIMENTO where 1=1 " + sWhere,
                      {}, QStringLiteral("Seleciona Consentimentos"));
}

bool TDM_Client_Clinica::SelecionaSolicitacoes(const QString &sWhere)
{
    return selecionar(cdsCL_Solicitacoes, "select * from CL_SOLICITACOES where 1=1 " + sWhere, {},
                      QStringLiteral("Seleciona Solicitações"));
}

// Filters by company although the declared key also has an ID, so the statement itself does not
// limit the result to one row.
bool TDM_Client_Clinica::SelecionaClinicaConfig(int iID_Empresa)
{
    return selecionar(cdsCL_Config, "select * from CL_CONFIG where ID_EMPRESA = " + n(iID_Empresa),
                      {}, QStringLiteral("Consulta Clinica Config "));
}

// --- relations between registries ------------------------------------------------------------

bool TDM_Client_Clinica::LocalizarProfissionais_Procedimentos(int iIDEmpresa, int iIDProfissional)
{
    // The company comes first in the argument list but second in the statement. Both are plain
    // ints, so a swapped call compiles and simply asks for other rows.
    return selecionar(cdsCL_Profissionais_Procedimentos,
                      "select * from CL_PROFISSIONAIS_PROCEDIMENTOS where ID_PROFISSIONAL = "
                          + n(iIDProfissional) + " and ID_EMPRESA = " + n(iIDEmpresa),
                      {}, QStringLiteral("Consulta Procedimento por Profissionais "));
}

// Here the procedure comes first and the company second, the reverse of
// LocalizarProfissionais_Procedimentos. The result has one row per agreement that has a price for
// the procedure.
bool TDM_Client_Clinica::LocalizarProcedimentos_Convenio(int iIDProcedimento, int iIDEmpresa)
{
    return selecionar(cdsCL_Procedimentos_Convenio,
                      "select * from CL_PROCEDIMENTOS_CONVENIO where ID_PROCEDIMENTO = "
                          + n(iIDProcedimento) + " and ID_EMPRESA = " + n(iIDEmpresa),
                      {}, QStringLiteral("Consulta Procedimento por Convênios "));
}

// Lists what a professional can perform under an agreement, with the agreed price. The joins are
// inner, so a procedure appears only when it is linked to the professional and also priced for the
// agreement, and the professional, procedure and agreement must all be active. By the declared
// keys, fixing professional, agreement and company leaves at most one row per procedure.
bool TDM_Client_Clinica::ConsultaProcedimentos(int iIDProfissional, int iIDConvenio,
                                               int iIDEmpresa, const QString &sTextoSQL,
                                               const QString &sOrder)
{
    // Values are bound by position: :pa0 takes the first entry of the list, :pa1 the second, :pa2
    // the third. A parameter added to the text needs its value at the matching place. The text
    // ends in a space, so sTextoSQL may start with "and" directly.
    return selecionar(
        cdsConsProcedimentos,
        QStringLiteral(
            "select PF.ID as id_profissional, PF.NOME as nome_profissional, "
            "PF.ID_EMPRESA as id_empresa, PR.ID as id_procedimento, "
            "PR.DESCRICAO as descricao_procedimento, PC.VALOR as valor_procedimento, "
            "CV.ID as id_convenio, CV.DESCRICAO as descricao_convenio, "
            "PR.MENSALIDADE as mensalidade "
            "from CL_PROFISSIONAIS PF "
            "join CL_PROFISSIONAIS_PROCEDIMENTOS PP on PP.ID_PROFISSIONAL = PF.ID "
            " and PP.ID_EMPRESA = PF.ID_EMPRESA "
            "join CL_PROCEDIMENTO PR on PR.ID = PP.ID_PROCEDIMENTO and PR.ID_EMPRESA = PP.ID_EMPRESA "
            "join CL_PROCEDIMENTOS_CONVENIO PC on PC.ID_PROCEDIMENTO = PR.ID "
            " and PC.ID_EMPRESA = PR.ID_EMPRESA "
            "join CL_CONVENIO CV on CV.ID = PC.ID_CONVENIO and CV.ID_EMPRESA = PC.ID_EMPRESA "
            "where PF.ATIVO = 'S' and PR.ATIVO = 'S' and CV.ATIVO = 'S' "
            " and PF.ID = :pa0 and CV.ID = :pa1 and PF.ID_EMPRESA = :pa2 ")
            + sTextoSQL + sOrder,
        {iIDProfissional, iIDConvenio, iIDEmpresa},
        QStringLiteral("Consulta Procedimentos por Convênio"));
}

// Looks for the price row that links a procedure to an agreement. The company is taken from
// DMClient's current one instead of an argument, so DMClient must exist and be set to the right
// company before the call. The row found stays in cdsAuxiliar.
bool TDM_Client_Clinica::ExisteProcedimentoConvenio(int iID_Procedimento, int iID_Convenio)
{
    return selecionar(cdsAuxiliar,
                      QStringLiteral("select * from CL_PROCEDIMENTOS_CONVENIO "
                                     "where id_procedimento = :pa0 and id_convenio = :pa1 "
                                     "and id_empresa = :pa2"),
                      {iID_Procedimento, iID_Convenio, DMClient->idEmpresa_DM},
                      QStringLiteral("Seleciona Procedimento Convênio"));
}

// Only loads the professional's procedure links into cdsAuxiliar; writing them for another
// professional is left to the caller. The caller must finish with these rows before calling
// ExisteProcedimentoConvenio or one of the maximum queries, which would replace them.
bool TDM_Client_Clinica::ClonarProcedimentos(int iIDProfissional, int iID_Empresa)
{
    return selecionar(cdsAuxiliar,
                      QStringLiteral("select * from CL_PROFISSIONAIS_PROCEDIMENTOS "
                                     "where ID_PROFISSIONAL = :pa0 and ID_EMPRESA = :pa1"),
                      {iIDProfissional, iID_Empresa}, QStringLiteral(" Clonar Procedimentos "));
}

// Offers active models with the medicine and unit written out. The inner joins drop a model whose
// medicine or unit no longer exists. The active filter is fixed in the text, so sSqlTexto can
// narrow the list but an "and" condition cannot bring inactive models back.
bool TDM_Client_Clinica::ConsultaModelosPrescricoes(const QString &sSqlTexto,
                                                    const QString &sOrder)
{
    return selecionar(cdsConsMod_Prescricoes,
                      QStringLiteral("select MP.ID_MEDICAMENTO as id_medicamento, "
                                     "M.DESCRICAO as medicamento, MP.POSSOLOGIA as possologia, "
                                     "MP.QUANTIDADE as quantidade, U.DESCRICAO as descricao, "
                                     "MP.ID_UNIDADE as id_unidade from CL_MOD_PRESCRICOES MP "
                                     "join CL_MEDICAMENTOS M on M.ID = MP.ID_MEDICAMENTO "
                                     "join UNIDADEMEDIDA U on U.ID = MP.ID_UNIDADE "
                                     "where MP.ATIVO = 'S' ")
                          + sSqlTexto + sOrder,
                      {}, QStringLiteral("Cons Modelos de Prescrições"));
}

// --- patient records -------------------------------------------------------------------------

bool TDM_Client_Clinica::SelecionaNumeroProntuarioCLiente(int iIDCLiente, int iIDEmpresa)
{
    // A patient can have several rows here, because the declared key also includes the specialty:
    // one number per specialty within a company.
    return selecionar(cdsCL_CLiente_NUm_Prontuario,
                      QStringLiteral("select * from CL_CLIENTE_NUM_PRONTUARIO "
                                     "where ID_CLIENTE = :pa0 and ID_EMPRESA = :pa1"),
                      {iIDCLiente, iIDEmpresa}, QStringLiteral("Seleciona Numero Prontuario "));
}

// Returns the highest number in use, not the next free one, unlike MaximoTratamentoItem. The
// maximum covers all patients and specialties of the company. With numbers 1 to 57 in use the
// result is 57 and the caller adds one; with no rows, coalesce makes it 0. The call overwrites
// cdsAuxiliar.
int TDM_Client_Clinica::MaxPronturarioClienteEmpresa(int iID_Empresa)
{
    return pegarValor(cdsAuxiliar,
                      QStringLiteral("select coalesce(max(NUMERO), 0) as maximo "
                                     "from CL_CLIENTE_NUM_PRONTUARIO where ID_EMPRESA = :pa0"),
                      {iID_Empresa}, QStringLiteral("maximo"),
                      QStringLiteral(" Seleciona Maximo Numero Prontuario do CLiente "))
        .toInt();
}

// Takes the company first and the patient second, the opposite of
// SelecionaNumeroProntuarioCLiente. Both are ints, so the compiler won't notice a swap.
bool TDM_Client_Clinica::SelecionaConvenioCliente(int iIDEmpresa, int iIDCliente)
{
    return selecionar(cdsCL_Cliente_Convenio,
                      QStringLiteral("select * from CL_CLIENTE_CONVENIO "
                                     "where ID_EMPRESA = :pa0 and ID_CLIENTE = :pa1 "
                                     "order by ID_CLIENTE"),
                      {iIDEmpresa, iIDCliente}, QStringLiteral("Seleciona Convênios do Cliente"));
}

// Applies no company filter of its own, although the company is part of the key; a caller that
// wants one company puts the condition in sSqlTexto.
bool TDM_Client_Clinica::SelecionaAnamneseCliente(const QString &sSqlTexto, const QString &sOrder)
{
    return selecionar(cdsCL_Anamnese_Cliente,
                      "select * from CL_ANAMNESE_CLIENTE where 1=1 " + sSqlTexto + sOrder, {},
                      QStringLiteral("Seleciona Anamnese Cliente"));
}

// Uses both parts of the key, so at most one questionnaire is loaded. It goes into the same
// dataset as SelecionaAnamneseCliente and replaces whatever list was there.
bool TDM_Client_Clinica::SelecionaAnamneseCLienteID(int iID, int iIDEmpresa)
{
    return selecionar(cdsCL_Anamnese_Cliente,
                      QStringLiteral("select * from CL_ANAMNESE_CLIENTE "
                                     "where ID = :pa0 and ID_EMPRESA = :pa1"),
                      {iID, iIDEmpresa}, QStringLiteral("Seleciona Anamnese Cliente ID"));
}

// Loads the answers of one questionnaire. Call it again after moving to another questionnaire,
// since nothing here links the two datasets.
bool TDM_Client_Clinica::SelecionaAnamneseClientePerguntas(int iID_Anamnese, int iID_Empresa)
{
    return selecionar(cdsCL_Anamnese_Cli_Perg,
                      "select * from CL_ANAMNESE_CLI_PERG where ID_ANAMNESE = " + n(iID_Anamnese)
                          + " and ID_EMPRESA = " + n(iID_Empresa),
                      {}, QStringLiteral("Consulta Anamnese Cliente Perguntas "));
}

namespace {
// The client join uses id and company together, so a patient with the same id in another company
// is not picked up. It ends in an always true condition, which lets both users below continue with
// "and".
const char *const kConsAnamnese =
    "select A.*, C.NOME from CL_ANAMNESE_CLIENTE A "
    "join CLIENTE C on C.ID = A.ID_CLIENTE and C.ID_EMPRESA = A.ID_EMPRESA where 1=1 ";
}

// In the fragments, A stands for the questionnaire and C for the client. ID_EMPRESA exists in both
// tables, so a filter on it must be qualified, as in " and A.ID_EMPRESA = 3".
bool TDM_Client_Clinica::ConsultaAnamneseCliente(const QString &sSqlTexto, const QString &sOrder)
{
    return selecionar(cdsConsAnamnese_Cliente,
                      QString::fromLatin1(kConsAnamnese) + sSqlTexto + sOrder, {},
                      QStringLiteral("Cons Anamnese Cliente"));
}

// Both dates are included: between 1 and 31 March covers the whole of the 31st, as DATA is
// declared as a date without a time. The company comes from DMClient, not from an argument.
bool TDM_Client_Clinica::ConsultaAnamneseClientePorData(const QDate &dDtIni, const QDate &dDtFim)
{
    // The two dates and the company fill :pa0, :pa1 and :pa2 in that order. Binding the dates
    // avoids any dependence on how a date would be written as text.
    return selecionar(cdsConsAnamnese_Cliente,
                      QString::fromLatin1(kConsAnamnese)
                          + " and A.DATA between :pa0 and :pa1 and A.ID_EMPRESA = :pa2 "
                            "order by A.DATA",
                      {dDtIni, dDtFim, DMClient->idEmpresa_DM},
                      QStringLiteral("Cons Anamnese Cliente Por Data"));
}

// --- treatments ------------------------------------------------------------------------------

bool TDM_Client_Clinica::SelecionaTratamento(int iID_Tratamento, int iID_Empresa)
{
    // Replaces the declaration's design text, which asks for id 0, with the row wanted. Since the
    // dataset is declared without columns, they follow from the select list, so keep it complete
    // for editing.
    return selecionar(cdsCL_Tratamentos,
                      "select * from CL_TRATAMENTOS where ID = " + n(iID_Tratamento)
                          + " and ID_EMPRESA = " + n(iID_Empresa),
                      {}, QStringLiteral("Consulta Tratamentos "));
}

// Fragments must use the aliases of the shared text: T treatment, C client, P professional, CV
// agreement. A bare ID or ID_EMPRESA would be ambiguous between the four tables.
bool TDM_Client_Clinica::LocalizarTratamentos(int iIDEmpresa, const QString &sTextoSQL,
                                              const QString &sOrder)
{
    // The shared text holds "Não Compareceu", so it is read as UTF-8; reading it as Latin-1 would
    // garble that label. It ends in "T.ID_EMPRESA = ", which is why the company number must be the
    // next thing appended. The status is cast to varchar(14), exactly the length of "Não
    // Compareceu" and "Sala de Espera", so a longer label needs a wider cast.
    return selecionar(cdsConsTratamentos,
                      QString::fromUtf8(kConsTratamentos) + n(iIDEmpresa) + sTextoSQL + sOrder,
                      {}, QStringLiteral("Consulta Tratamentos "));
}

// Lists a company's appointments in a period, first and last day included, in the order they take
// place: by date, then by time within the day.
bool TDM_Client_Clinica::LocalizarTratamentosData(int iIDEmpresa, const QDate &dDtIni,
                                                  const QDate &dDtFim)
{
    return selecionar(cdsConsTratamentos,
                      QString::fromUtf8(kConsTratamentos) + n(iIDEmpresa)
                          + " and T.DATA between :pa0 and :pa1 order by T.DATA, T.HORA",
                      {dDtIni, dDtFim}, QStringLiteral("Consulta Tratamentos "));
}

// Adds the patient to the period query. All these methods load cdsConsTratamentos, so a patient's
// list replaces the company's list if both are asked for.
bool TDM_Client_Clinica::LocalizarTratamentosClienteData(int iIDCLiente, int iIDEmpresa,
                                                         const QDate &dDtIni, const QDate &dDtFim)
{
    // The ids are written into the text as numbers, while only the dates are bound. That leaves
    // the dates as :pa0 and :pa1, matching the two-entry list; binding the ids too would mean
    // renumbering.
    return selecionar(cdsConsTratamentos,
                      QString::fromUtf8(kConsTratamentos) + n(iIDEmpresa)
                          + " and T.ID_CLIENTE = " + n(iIDCLiente)
                          + " and T.DATA between :pa0 and :pa1 order by T.DATA, T.HORA",
                      {dDtIni, dDtFim}, QStringLiteral("Consulta Tratamentos "));
}

// Reads CL_TRATAMENTOS without joins, so a treatment with no agreement, which LocalizarTratamentos
// leaves out, does appear here. Newest dates come first; treatments on the same date have no set
// order between them. STATUS arrives as the raw letter.
bool TDM_Client_Clinica::HistoricoTratamentosDisgnostico(int iIDEmpresa, int iIDCliente)
{
    return selecionar(cdsHistoricoTratamento,
                      QStringLiteral("select * from CL_TRATAMENTOS where ID_EMPRESA = :pa0 "
                                     "and ID_CLIENTE = :pa1 order by DATA desc"),
                      {iIDEmpresa, iIDCliente},
                      QStringLiteral("Historico Diagnostico Tratamentos "));
}

// Loads the stored items of a treatment in item order for editing. ConsultaTramentosItens reads
// the same items with their descriptions for display.
bool TDM_Client_Clinica::LocalizarTratamentosItens(int iIDTratamento, int iIDEmpresa)
{
    return selecionar(cdsCL_TratamentoItem,
                      "select * from CL_TRATAMENTOITEM where ID_TRATAMENTO = " + n(iIDTratamento)
                          + " and ID_EMPRESA = " + n(iIDEmpresa) + " order by ID",
                      {}, QStringLiteral("Consulta Tratamentos Itens"));
}

// Needs all three ids because item numbers start again in each treatment: item 1 exists in many of
// them. It loads cdsCL_TratamentoItem, so the treatment's full item list is replaced by this
// single row.
bool TDM_Client_Clinica::LucalizarTratamentoItemPorItem(int iID, int iIDTratamento, int iIDEmpresa)
{
    return selecionar(cdsCL_TratamentoItem,
                      "select * from CL_TRATAMENTOITEM where ID = " + n(iID)
                          + " and ID_TRATAMENTO = " + n(iIDTratamento)
                          + " and ID_EMPRESA = " + n(iIDEmpresa),
                      {}, QStringLiteral("Consulta Tratamentos Itens Por Item "));
}

// Gives the number for a new item of a treatment. The number is not reserved, so a second call
// before the new row is saved returns the same one.
int TDM_Client_Clinica::MaximoTratamentoItem(int iIDTratamento, int iIDEmpresa)
{
    // Because of coalesce, a treatment without items still gives 0, not null. A null here
    // therefore means that pegarValor delivered no value, which the next statement treats
    // separately.
    const QVariant maximo =
        pegarValor(cdsAuxiliar,
                   QStringLiteral("select coalesce(max(ID), 0) as maximo from CL_TRATAMENTOITEM "
                                  "where ID_TRATAMENTO = :pa0 and ID_EMPRESA = :pa1"),
                   {iIDTratamento, iIDEmpresa}, QStringLiteral("maximo"),
                   QStringLiteral("Maximo Itens Tratamentos "));
    // With items 1, 2 and 3 the maximum is 3 and the result 4; for a treatment without items it is
    // 0 + 1 = 1. A null value gives 0, which no normal result can be, so callers can tell that
    // case apart.
    return maximo.isNull() ? 0 : maximo.toInt() + 1;
}

// Lists the items of one treatment with procedure names. The two methods after this one reuse its
// select list and dataset with other conditions, so the last one called decides what
// cdsConsTratamentosItens shows.
bool TDM_Client_Clinica::ConsultaTramentosItens(int iIDTratamento, int iIDEmpresa)
{
    return selecionar(cdsConsTratamentosItens,
                      QString::fromLatin1(kConsItens)
                          + "where I.ID_TRATAMENTO = :pa0 and I.ID_EMPRESA = :pa1 order by I.ID",
                      {iIDTratamento, iIDEmpresa}, QStringLiteral("Consulta Tratamentos Itens"));
}

// Narrows the list to one tooth. Items stored without a tooth don't match any value of iDente, not
// even 0, because SQL never finds null equal to a number.
bool TDM_Client_Clinica::ConsultaTramentosItensPorDente(int iIDTratamento, int iIDEmpresa,
                                                        int iDente)
{
    return selecionar(cdsConsTratamentosItens,
                      QString::fromLatin1(kConsItens)
                          + "where I.ID_TRATAMENTO = :pa0 and I.ID_EMPRESA = :pa1 "
                            "and I.DENTE = :pa2 order by I.ID",
                      {iIDTratamento, iIDEmpresa, iDente},
                      QStringLiteral("Consulta Tratamentos Itens"));
}

// Collects a patient's items over all treatments, most recent treatment date first. The patient is
// stored on the treatment and not on the item, hence the extra join.
bool TDM_Client_Clinica::ConsultaTramentosItensPorCliente(int iIDCliente, int iIDEmpresa)
{
    // The join goes between the shared text and the where clause. Filtering on the item's company
    // is enough, as the join already ties the treatment to the same company. Items with equal
    // dates have no further ordering.
    return selecionar(cdsConsTratamentosItens,
                      QString::fromLatin1(kConsItens)
                          + "join CL_TRATAMENTOS T on T.ID = I.ID_TRATAMENTO "
                            " and T.ID_EMPRESA = I.ID_EMPRESA "
                            "where T.ID_CLIENTE = :pa0 and I.ID_EMPRESA = :pa1 "
                            "order by T.DATA desc",
                      {iIDCliente, iIDEmpresa}, QStringLiteral("Consulta Tratamentos Itens"));
}

// Loads the professionals who share one item, each with a commission of their own. Item, treatment
// and company together identify the item, so all three are needed.
bool TDM_Client_Clinica::SelecionaTratamentosItemProfAdic(int iIdItem, int iID_Tratamento,
                                                          int iID_Empresa)
{
    return selecionar(cdsCL_Trat_Item_Prof_Adic,
                      QStringLiteral("select * from CL_TRAT_ITEM_PROF_ADIC where ID_ITEM = :pa0 "
                                     "and ID_TRATAMENTO = :pa1 and ID_EMPRESA = :pa2"),
                      {iIdItem, iID_Tratamento, iID_Empresa},
                      QStringLiteral(" Seleciona Tratamentos Itens Profissionais Adicionais "));
}

// Loads the payments as stored, for editing. Their type's description and flags come from lookups
// on DMClient's payment types, not from this statement.
bool TDM_Client_Clinica::LocalizaTratamentoPagto(int iIDTratamento, int iIDEmpresa)
{
    return selecionar(cdsCL_TratamentoPagto,
                      "select * from CL_TRATAMENTOPAGTO where ID_TRATAMENTO = " + n(iIDTratamento)
                          + " and ID_EMPRESA = " + n(iIDEmpresa) + " order by ID",
                      {}, QStringLiteral("Consulta Tratamentos Pagtos"));
}

// Reads only description and value, for display. The arguments are company then treatment, the
// reverse of LocalizaTratamentoPagto.
bool TDM_Client_Clinica::ConstulataPagtoTratamentos(int iIDEmpresa, int iID_Tratamento)
{
    // The list puts the treatment first to match :pa0, so its order deliberately differs from the
    // parameter order of the method. Payment types are joined by id alone, without a company.
    return selecionar(cdsConsPagtosTratamento,
                      QStringLiteral("select TP.DESCRICAO, P.VALOR from CL_TRATAMENTOPAGTO P "
                                     "join TIPOPAGAMENTO TP on TP.ID = P.ID_TIPOPAGAMENTO "
                                     "where P.ID_TRATAMENTO = :pa0 and P.ID_EMPRESA = :pa1 "
                                     "order by P.ID"),
                      {iID_Tratamento, iIDEmpresa},
                      QStringLiteral("Consulta Pagamentos Tratamentos "));
}

// Loads the links between a treatment and its receivable entries. The dataset is in the
// constructor's list of keys set by the screen, so new rows need their ids filled in by the
// caller.
bool TDM_Client_Clinica::LocalizaTratamentoLanctoRec(int iIDTratamento, int iIDEmpresa)
{
    return selecionar(cdsCL_Tratam_Lancto_A_Rec,
                      "select * from CL_TRATAM_LANCTO_A_REC where ID_TRATAMENTO = "
                          + n(iIDTratamento) + " and ID_EMPRESA = " + n(iIDEmpresa),
                      {}, QStringLiteral("Consulta Tratamentos Lancto a Receber"));
}

// Has no filter of its own: an empty sSqlTexto reads the whole table, across companies. Callers
// pass the treatment and company as " and ..." conditions.
bool TDM_Client_Clinica::SelecionaTratamCaixaMovimento(const QString &sSqlTexto)
{
    return selecionar(cdsCL_Tratamentos_Caixa_Mov,
                      "select * from CL_TRATAMENTO_CAIXA_MOVIMENTO where 1=1 " + sSqlTexto, {},
                      QStringLiteral("Seleciona Tratamento Caixa Movimento"));
}

// --- calculated fields and pure arithmetic -------------------------------------------------

QString TDM_Client_Clinica::textoAtivo(const QVariant &ativo)
{
    // Only a capital S counts as active, after spaces around it are removed. Null converts to an
    // empty text and so reads "Não", as does a lower-case s.
    return ativo.toString().trimmed() == QLatin1String("S") ? QStringLiteral("Sim")
                                                           : QStringLiteral("Não");
}

QString TDM_Client_Clinica::textoNumeroProntuario(const QVariant &numero)
{
    // Pads to at least four digits: 37 gives "0037" and null gives "0000". Four is a minimum, not
    // a limit, so 12345 stays "12345" and still fits the ten characters of xNumero.
    return QStringLiteral("%1").arg(numero.isNull() ? 0 : numero.toInt(), 4, 10, QLatin1Char('0'));
}

// An appointment is taken to last half an hour, whatever end time the treatment has.
QString TDM_Client_Clinica::horaFimAtestado(const QTime &hora)
{
    // 30 * 60 is 1800 seconds: 14:40 becomes "15:10". QTime wraps at midnight, so 23:45 gives
    // "00:15". An invalid time stays invalid and gives an empty text.
    return hora.addSecs(30 * 60).toString(QStringLiteral("hh:mm"));
}

double TDM_Client_Clinica::valorLiquidoTipoPagto(double bruto, const QVariant &tarifaCartao)
{
    // The tariff is a percentage of the gross amount: 200.00 at 3 gives 200 - 6 = 194.00. A null
    // tariff converts to 0 and leaves the gross unchanged. Nothing is rounded here; the column's
    // format only affects the display.
    return bruto - tarifaCartao.toDouble() / 100 * bruto;
}

// Translates a status letter in code, for rows that were not read through the treatment
// consultation.
QString TDM_Client_Clinica::textoStatusTratamento(const QString &codigo)
{
    // These labels also appear in the case expression of kConsTratamentos, so a new or changed
    // status has to be entered in both places. The table is static, so it is built once, on the
    // first call.
    static const QHash<QString, QString> textos = {
        {"A", "Agendado"},       {"C", "Confirmou"}, {"S", "Sala de Espera"},
        {"N", "Não Compareceu"}, {"R", "Remarcou"},  {"D", "Desmarcou"},
        {"F", "Finalizado"},
    };
    // An unknown or empty code gives an empty text, matching the else '' of the SQL version. The
    // match is exact: a lower-case letter or a trailing space is not found.
    return textos.value(codigo);
}

QString TDM_Client_Clinica::textoStatusProc(const QString &codigo)
{
    // These letters belong to the item's own status and are separate from the appointment letters
    // above.
    if (codigo == QLatin1String("P"))
        return QStringLiteral("Pendente");
    if (codigo == QLatin1String("I"))
        return QStringLiteral("Iniciado");
    if (codigo == QLatin1String("E"))
        return QStringLiteral("Executado");
    // Any other code, an empty one included, shows as blank instead of raising an error.
    return QString();
}

// Splits one paid amount between agreement, card, professional and clinic; the three rates are
// percentages. For a value of 200 with agreement 10, card 5 and professional 40: the agreement
// takes 20, the card 10, the net is 170, the professional gets 68 and the two deductions sum to
// 30. Results are unrounded doubles, so sums of displayed cents can differ slightly from a
// displayed total.
ComissaoClinica ComissaoClinica::calcular(double valor, double comissaoConvenio,
                                          double tarifaCartao, double comissaoProfissional)
{
    ComissaoClinica c;
    c.valor = valor;
    // Both deductions are taken from the full value, not one after the other: 10 and 5 percent of
    // 200 remove 20 + 10, not 20 + 9. A zero or negative rate counts as no deduction.
    c.parteConvenio = comissaoConvenio > 0 ? comissaoConvenio / 100 * valor : 0;
    c.tarifaCartao = tarifaCartao > 0 ? tarifaCartao / 100 * valor : 0;
    c.liquido = valor - c.parteConvenio - c.tarifaCartao;
    // The professional's share is based on the net, so this must come after c.liquido is set.
    // Taken from the full value, the 40 percent in the example would be 80 instead of 68.
    c.valorPagar = comissaoProfissional / 100 * c.liquido;
    // By construction, liquido plus somaComTarifa gives back valor; a new deduction must go into
    // both to keep that true.
    c.somaComTarifa = c.parteConvenio + c.tarifaCartao;
    return c;
}

// Called through onCalcFields with the dataset being calculated. It works on the DataSet argument,
// not the member, and writes just the calculated column, leaving the stored ATIVO letter as it is.
void TDM_Client_Clinica::cdsCL_ProcedimentoCalcFields(ClientDataSet &DataSet)
{
    DataSet.fieldByName(QStringLiteral("xAtivo"))
        ->setValue(textoAtivo(DataSet.fieldByName(QStringLiteral("ATIVO"))->value()));
}

// The padded text is for display; NUMERO keeps the integer, which is what the maximum query works
// on.
void TDM_Client_Clinica::cdsCL_CLiente_NUm_ProntuarioCalcFields(ClientDataSet &DataSet)
{
    DataSet.fieldByName(QStringLiteral("xNumero"))
        ->setValue(textoNumeroProntuario(DataSet.fieldByName(QStringLiteral("NUMERO"))->value()));
}

// Serves the three item consultations alike, since they all fill the same dataset. It depends on
// STATUS_PROC being in kConsItens.
void TDM_Client_Clinica::cdsConsTratamentosItensCalcFields(ClientDataSet &DataSet)
{
    DataSet.fieldByName(QStringLiteral("xStatusProc"))
        ->setValue(textoStatusProc(DataSet.fieldByName(QStringLiteral("STATUS_PROC"))->asString()));
}

namespace {

// Floating-point copies of decimal columns, for the reports' totals.
void copiarValores(ClientDataSet &ds, std::initializer_list<std::pair<const char *, const char *>> pares)
{
    // In each pair the destination comes first and the source second. Reversing them would write
    // the calculated column into the stored one.
    for (const auto &[destino, origem] : pares)
        ds.fieldByName(QString::fromLatin1(destino))
            ->setAsFloat(ds.fieldByName(QString::fromLatin1(origem))->asFloat());
}

} // namespace

// Gives the report double versions of three money columns. The names must match the report's
// declaration, and a new pair needs its calc column added there as well.
void TDM_Client_Clinica::cdsRelTratamentosCalcFields(ClientDataSet &DataSet)
{
    copiarValores(DataSet, {{"xVl_Desconto", "VALOR_DESCONTO"},
                            {"xValor", "VALOR"},
                            {"xValorTotal", "VALOR_TOTAL"}});
}

// The column is xValor_Total here but xValorTotal in the detailed report, so the two handlers
// can't be merged without renaming one.
void TDM_Client_Clinica::cdsRelTratamentoSimplesCalcFields(ClientDataSet &DataSet)
{
    copiarValores(DataSet, {{"xValor_Total", "VALOR_TOTAL"}});
}

// Turns a report row into its commission figures. The arithmetic stays in
// ComissaoClinica::calcular, which knows nothing of datasets and can be used on plain numbers.
void TDM_Client_Clinica::cdsRelComissaoPagtoCalcFields(ClientDataSet &DataSet)
{
    // Captures the dataset by reference, so it may only be used within this handler. It shortens
    // the four reads that feed the calculation.
    auto valor = [&DataSet](const char *campo) {
        return DataSet.fieldByName(QString::fromLatin1(campo))->asFloat();
    };
    // All four arguments are doubles, so the compiler can't catch a wrong order. COMISSAO_CONVENIO
    // is the agreement's rate and comes second; COMISSAO is the professional's and comes last.
    const ComissaoClinica c = ComissaoClinica::calcular(
        valor("VALOR"), valor("COMISSAO_CONVENIO"), valor("TARIFA_CARTAO"), valor("COMISSAO"));
    DataSet.fieldByName(QStringLiteral("xValor"))->setAsFloat(c.valor);
    DataSet.fieldByName(QStringLiteral("xValorPagar"))->setAsFloat(c.valorPagar);
    // Agreement share and card tariff reach the report only as this sum; the separate amounts are
    // not written to any column. The rates themselves remain in COMISSAO_CONVENIO and
    // TARIFA_CARTAO.
    DataSet.fieldByName(QStringLiteral("xSomaComTar"))->setAsFloat(c.somaComTarifa);
    DataSet.fieldByName(QStringLiteral("xLiquido"))->setAsFloat(c.liquido);
}

void TDM_Client_Clinica::cdsRelTipoPagtosCalcFields(ClientDataSet &DataSet)
{
    // The gross is read as a float, but the tariff is passed as a raw value so that the helper
    // decides what a missing one means, namely no deduction.
    DataSet.fieldByName(QStringLiteral("xValorLiquido"))
        ->setAsFloat(valorLiquidoTipoPagto(
            DataSet.fieldByName(QStringLiteral("VALORBRUTO"))->asFloat(),
            DataSet.fieldByName(QStringLiteral("TARIFA_CARTAO"))->value()));
}

void TDM_Client_Clinica::cdsRelAtestadosCalcFields(ClientDataSet &DataSet)
{
    // Only read here, hence the const pointer; the result goes to HORA_FIM, which is declared as
    // text and not as a time.
    const Field *hora = DataSet.fieldByName(QStringLiteral("HORA"));
    // A certificate without a start time gets an empty end instead of one worked out from a
    // missing value. With HORA at 09:00 the column shows "09:30".
    DataSet.fieldByName(QStringLiteral("HORA_FIM"))
        ->setValue(hora->isNull() ? QString() : horaFimAtestado(hora->asTime()));
}
