// The clinic module: what is attached to a treatment (files, prescriptions, requests,
// consents), the patient's history of them, and the deletes of a treatment's postings.
#include "verticals/clinic/DMClientClinica.h"

#include "data/AuxiliaryQueries.h"
#include "data/ClientSession.h"
#include "finance/banking/BankingData.h"
#include "verticals/clinic/ClinicaTexto.h"

namespace {

using ClinicaTexto::n;

// The patient's treatments with the rows of an attached table, the treatment's columns first.
QString tratamentosDoPacienteCom(const char *tabela)
{
    // The text ends in a space and has no where clause, so a caller appends its own "where T. ..."
    // straight after it. The table name goes in as text because SQL cannot bind an identifier; the
    // callers pass literals. Matching the company as well as the treatment keeps out another
    // company's rows that carry the same treatment number. T.* and A.* both bring an ID and an
    // ID_EMPRESA, so those names occur twice in the result.
    return QStringLiteral("select T.*, A.* from CL_TRATAMENTOS T join %1 A "
                          "on A.ID_TRATAMENTO = T.ID and A.ID_EMPRESA = T.ID_EMPRESA ")
        .arg(QLatin1String(tabela));
}

} // namespace

// --- files -----------------------------------------------------------------------------------

bool TDM_Client_Clinica::SelecionaTratamentosArquivos(int iID_Tratamento, int iID_Empresa)
{
    return selecionar(cdsCL_Trat_Arquivos,
                      "select * from CL_TRAT_ARQUIVOS where ID_EMPRESA = " + n(iID_Empresa)
                          + " and ID_TRATAMENTO = " + n(iID_Tratamento) + " order by ID",
                      {}, QStringLiteral("Consulta Tratamentos Arquivos "));
}

// Fills the same cdsCL_Trat_Arquivos as the selection by treatment, so the later call decides what
// the dataset holds: one treatment's files, or the files of the patient's treatments with the
// treatment's columns in front.
bool TDM_Client_Clinica::SelecionaTratamentosArquivosPorCliente(int iID_Cliente, int iID_Empresa)
{
    // The hour settles the order within one day: of two treatments on the same date at 09:00 and
    // 15:00, the 15:00 one is listed first.
    return selecionar(cdsCL_Trat_Arquivos,
                      tratamentosDoPacienteCom("CL_TRAT_ARQUIVOS") + "where T.ID_EMPRESA = "
                          + n(iID_Empresa) + " and T.ID_CLIENTE = " + n(iID_Cliente)
                          + " order by T.DATA desc, T.HORA desc",
                      {}, QStringLiteral("Consulta Tratamentos Arquivos "));
}

// Reads into a dataset of its own, so showing the history does not replace the rows in
// cdsCL_Trat_Arquivos. The join is an inner one: a treatment with three files gives three rows
// with the same date, and one without files gives none.
bool TDM_Client_Clinica::HistoricoTratamentosArquivosPorCliente(int iID_Cliente, int iID_Empresa)
{
    return selecionar(cdsConsHistoricoTratArq,
                      "select T.DATA, A.LOCALARQUIVO from CL_TRATAMENTOS T "
                      "join CL_TRAT_ARQUIVOS A on A.ID_TRATAMENTO = T.ID "
                      "and A.ID_EMPRESA = T.ID_EMPRESA where T.ID_EMPRESA = "
                          + n(iID_Empresa) + " and T.ID_CLIENTE = " + n(iID_Cliente)
                          + " order by T.DATA desc, T.HORA desc",
                      {}, QStringLiteral("Historico Tratamentos Arquivos "));
}

// --- prescriptions ---------------------------------------------------------------------------

bool TDM_Client_Clinica::SelecionaTratamentosPrescricoes(int iID_Tratamento, int iID_Empresa)
{
    // The rows here are plain prescription lines, so ID is the line's own number; after the
    // selection by patient the same dataset has the treatment's number under ID.
    return selecionar(cdsCL_Trat_Prescricoes,
                      "select * from CL_TRAT_PRESCRICOES where ID_EMPRESA = " + n(iID_Empresa)
                          + " and ID_TRATAMENTO = " + n(iID_Tratamento) + " order by ID",
                      {}, QStringLiteral("Consulta Tratamentos Prescrições "));
}

namespace {
// The treatment's columns, then the prescription line's; the line's own id and company are
// there as ID_1 and ID_EMPRESA_1.
QString prescricoesDoPaciente(int iID_Cliente, int iID_Empresa)
{
    // The line's columns are named one by one, since A.* would bring a second ID and ID_EMPRESA
    // under the treatment's names. A column added to CL_TRAT_PRESCRICOES reaches the patient's
    // lists only once it is added here too.
    return "select T.*, A.ID as ID_1, A.ID_TRATAMENTO, A.ID_EMPRESA as ID_EMPRESA_1, "
           "A.ID_MEDICAMENTO, A.QUANTIDADE, A.POSOLOGIA, A.ID_UNIDADE, A.MEDICAMENTO "
           "from CL_TRATAMENTOS T join CL_TRAT_PRESCRICOES A on A.ID_TRATAMENTO = T.ID "
           "and A.ID_EMPRESA = T.ID_EMPRESA where T.ID_EMPRESA = "
           + n(iID_Empresa) + " and T.ID_CLIENTE = " + n(iID_Cliente)
           + " order by T.DATA desc, T.HORA desc";
}
} // namespace

// Puts the joined rows in the dataset that also serves a single treatment. Code that wants the
// prescription line has to read ID_1 after this call.
bool TDM_Client_Clinica::SelecionaTratamentosPrescricoesPorCliente(int iID_Cliente,
                                                                   int iID_Empresa)
{
    return selecionar(cdsCL_Trat_Prescricoes, prescricoesDoPaciente(iID_Cliente, iID_Empresa), {},
                      QStringLiteral("Consulta Tratamentos Prescrições "));
}

// Same query as the selection by patient, but into the history dataset, so the lines open in
// cdsCL_Trat_Prescricoes stay as they are.
bool TDM_Client_Clinica::ConsultsTratamentosPrescricoesPorCliente(int iID_Cliente,
                                                                  int iID_Empresa)
{
    return selecionar(cdsConsHistTratPrescricao, prescricoesDoPaciente(iID_Cliente, iID_Empresa),
                      {}, QStringLiteral("Consulta Tratamentos Prescrições "));
}

// --- requests --------------------------------------------------------------------------------

bool TDM_Client_Clinica::SelecionaTratamentosSolicitacoes(int iID_Tratamento, int iID_Empresa)
{
    // The values are matched by position: the first is :pa0, the treatment, the second :pa1, the
    // company. Both are integers, so swapping them raises no error and just reads the wrong rows.
    return selecionar(cdsCL_Trat_Solicitacoes,
                      QStringLiteral("select * from CL_TRAT_SOLICITACOES where ID_TRATAMENTO = :pa0 "
                                     "and ID_EMPRESA = :pa1 order by ID"),
                      {iID_Tratamento, iID_Empresa},
                      QStringLiteral(" Seleciona Tratamentos Solicitações "));
}

bool TDM_Client_Clinica::SelecionaTratamentosSolicitacoesPorCliente(int iID_Cliente,
                                                                    int iID_Empresa)
{
    // The helper supplies the select and the join; the condition added here takes the patient as
    // :pa0, where the selection by treatment has the treatment.
    return selecionar(cdsCL_Trat_Solicitacoes,
                      tratamentosDoPacienteCom("CL_TRAT_SOLICITACOES")
                          + "where T.ID_CLIENTE = :pa0 and T.ID_EMPRESA = :pa1 "
                            "order by T.DATA desc, T.HORA desc",
                      {iID_Cliente, iID_Empresa},
                      QStringLiteral(" Seleciona Tratamentos Solicitações "));
}

bool TDM_Client_Clinica::HistoricoTratamentosSolicitacoesPorCliente(int iID_Cliente,
                                                                    int iID_Empresa)
{
    // The company is matched twice: S to T ties a request to the treatment of its own company, and
    // T to :pa1 limits the list to the company asked for.
    return selecionar(cdsConsHistoricoTratSolic,
                      QStringLiteral("select T.DATA, S.SOLICITACAO from CL_TRATAMENTOS T "
                                     "join CL_TRAT_SOLICITACOES S on S.ID_TRATAMENTO = T.ID "
                                     "and S.ID_EMPRESA = T.ID_EMPRESA "
                                     "where T.ID_CLIENTE = :pa0 and T.ID_EMPRESA = :pa1 "
                                     "order by T.DATA desc, T.HORA desc"),
                      {iID_Cliente, iID_Empresa},
                      QStringLiteral(" Historico Tratamentos Solicitações "));
}

// --- consents --------------------------------------------------------------------------------

bool TDM_Client_Clinica::SelecionaTratamentosConsentimento(int iID_Tratamento, int iID_Empresa)
{
    return selecionar(cdsCL_Trat_Consentimento,
                      QStringLiteral("select * from CL_TRAT_CONSENTIMENTO where ID_TRATAMENTO = "
                                     ":pa0 and ID_EMPRESA = :pa1 order by ID"),
                      {iID_Tratamento, iID_Empresa},
                      QStringLiteral(" Seleciona Tratamentos Consentimento "));
}

bool TDM_Client_Clinica::HistoricoTratamentosConsentimentoPorCliente(int iID_Cliente,
                                                                     int iID_Empresa)
{
    // The numbers are written into the text by n(), hence the empty parameter list.
    return selecionar(cdsConsHistoricoTrarCons,
                      "select T.DATA, C.CONSENTIMENTO from CL_TRATAMENTOS T "
                      "join CL_TRAT_CONSENTIMENTO C on C.ID_TRATAMENTO = T.ID "
                      "and C.ID_EMPRESA = T.ID_EMPRESA where T.ID_EMPRESA = "
                          + n(iID_Empresa) + " and T.ID_CLIENTE = " + n(iID_Cliente)
                          + " order by T.DATA desc, T.HORA desc",
                      {}, QStringLiteral("Historico Tratamentos Consentimento "));
}

// --- deletes of a treatment's postings -------------------------------------------------------

bool TDM_Client_Clinica::ExcluirTratam_Caixa_Movimento(int iIDUsuario, int iIDEmpresa,
                                                       int iIDTratam, const QDateTime &dtDataHora)
{
    // A movement leaves the cash book only while the user's cash book of that day exists.
    exigirCaixaDoDia(
        bankingData().RetornaID_CaixaDiaPorUsuario(dtDataHora.date(), iIDEmpresa, iIDUsuario));
    // The links are loaded first to tell two false results apart: an open dataset without rows
    // means there was nothing to delete, and the method succeeds without running the delete; a
    // closed one means the query failed, and so does the method.
    if (!SelecionaTratamCaixaMovimento(" and ID_TRATAMENTO=" + n(iIDTratam)
                                       + " and ID_EMPRESA=" + n(iIDEmpresa)))
        return cdsCL_Tratamentos_Caixa_Mov->active(); // nothing linked, or the error was told
    // Every movement the treatment posted goes in one statement, each from the cash book its
    // link names; the links follow by cascade.
    return auxiliaryQueries().ExecutaSQL_ExceptionDM2(
        QStringLiteral("DELETE FROM CAIXA_MOVIMENTO M Where M.ID_EMPRESA = :pa0 and exists "
                       "(select 1 from CL_TRATAMENTO_CAIXA_MOVIMENTO L "
                       "where L.ID_CAIXA_MOVIMENTO = M.ID and L.ID_EMPRESA = M.ID_EMPRESA "
                       "and L.ID_CAIXA = M.ID_CAIXA and L.ID_TRATAMENTO = :pa1)"),
        {iIDEmpresa, iIDTratam});
}

bool TDM_Client_Clinica::ExcluirRegTratamPagamentos(int iIDTratam, int iIDUsuario)
{
    // The rows are loaded into the session's scratch dataset, which the other audited deletes here
    // use too, so its contents do not outlast the next of them.
    AuditedRemoval r(clientSession().cdsAuxiliar__,
                     QStringLiteral("select * from CL_TRATAMENTOPAGTO where ID_TRATAMENTO = :pa0 "
                                    "and ID_EMPRESA = :pa1"),
                     {{"ID"}, {"ID_TRATAMENTO"}, {"ID_TIPOPAGAMENTO"}, {"DATA"}, {"VALOR"}},
                     QStringLiteral("Tratamento Pagamentos"), iIDUsuario,
                     QStringLiteral("Auxiliar Excluir Tratamentos Pagamentos"));
    // The company comes from the session, not from the caller. The values have to be in place
    // before removeAllAudited is called, as the query has two placeholders to fill.
    r.params = {iIDTratam, clientSession().idEmpresa_DM};
    return removeAllAudited(r);
}

bool TDM_Client_Clinica::ExcluirRegTratamAReceber(int iIDTratam, int iIDUsuario)
{
    // The treatment's receivables are the ones linked to it, not every receivable that
    // happens to carry its number.
    AuditedRemoval r(clientSession().cdsAuxiliar__,
                     QStringLiteral("select * from LANCAMENTO_A_RECEBER L where L.NUM_NOTA = :pa0 "
                                    "and L.ID_EMPRESA = :pa1 and exists (select 1 from "
                                    "CL_TRATAM_LANCTO_A_REC V where V.ID_LANCAMENTO_A_RECEBER = "
                                    "L.ID and V.ID_EMPRESA = L.ID_EMPRESA and V.ID_TRATAMENTO = "
                                    ":pa2)"),
                     {{"ID"},
                      {"NUM_NOTA", AuditLabel::Spaced},
                      {"ID_TIPO_DOCUMENTO"},
                      {"ID_CHEQUE_EXT"},
                      {"ID_USUARIO"},
                      {"TIPO_LANCAMENTO"},
                      {"PARCELA"},
                      {"DT_VENCIMENTO"},
                      {"VALOR"},
                      {"NUM_DOCUMENTO"}},
                     QStringLiteral("Lançamentos A Receber"), iIDUsuario,
                     QStringLiteral("Auxiliar Excluir Tratamento Lançamentos a Receber"));
    // The treatment's number is bound twice, as the receivable's NUM_NOTA (:pa0) and as the link's
    // treatment (:pa2). With treatment 57, a receivable numbered 57 that came from another
    // document has no link to 57 and stays. Since the links decide what is found, this has to run
    // before ExcluirVinculoTratamAReceber: once they are gone, no receivable matches.
    r.params = {iIDTratam, clientSession().idEmpresa_DM, iIDTratam};
    return removeAllAudited(r);
}

// Selects the link rows alone and leaves the receivables, so it belongs after
// ExcluirRegTratamAReceber. The second parameter has no name because it is not used.
bool TDM_Client_Clinica::ExcluirVinculoTratamAReceber(int iIDTratam, int)
{
    // The column list, the title and the user are empty or zero: unlike the other deletes, this
    // one passes no description of the rows.
    AuditedRemoval r(clientSession().cdsAuxiliar__,
                     QStringLiteral("select * from CL_TRATAM_LANCTO_A_REC where ID_TRATAMENTO = "
                                    ":pa0 and ID_EMPRESA = :pa1"),
                     {}, QString(), 0,
                     QStringLiteral("Auxiliar Excluir Vinculo Tratamento Lançamentos a Receber"));
    r.params = {iIDTratam, clientSession().idEmpresa_DM};
    return removeAllAudited(r);
}
