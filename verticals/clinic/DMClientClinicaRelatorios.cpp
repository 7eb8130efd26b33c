// The clinic module's report data: the treatment sheet and lists, the anamnesis form, the
// documents of a treatment (certificate, consent, request, prescription), commissions,
// payments by type, return visits, the agenda and the patients who have not come back.
#include "verticals/clinic/DMClientClinica.h"


namespace {

// A treatment with its patient, professional and payment condition.
const char *const kTratamento =
    "from CL_TRATAMENTOS T "
    "join CLIENTE C on C.ID = T.ID_CLIENTE and C.ID_EMPRESA = T.ID_EMPRESA "
    "join CL_PROFISSIONAIS P on P.ID = T.ID_PROFISSIONAL and P.ID_EMPRESA = T.ID_EMPRESA "
    "join FORMAPAGAMENTO F on F.ID = T.ID_FORMAPAGAMENTO and F.ID_EMPRESA = T.ID_EMPRESA ";

// The treatment sheet: one row per item.
const char *const kTratamentoItens =
    "select T.ID, T.DATA, T.HORA, T.STATUS, T.VALOR_TOTAL, C.NOME, "
    "P.NOME as NOME_PROFISSIONAL, PR.DESCRICAO as DESC_TRATAMENTO, I.VALOR, I.VALOR_DESCONTO, "
    "F.DESCRICAO as FORMAPAGTO ";
// Has to follow kTratamento, which defines T. Both joins are inner, so a treatment without items
// gives no row at all. VALOR_TOTAL belongs to the treatment and repeats on each item row: with
// three items it appears three times, so adding it up over the rows overstates the total.
const char *const kItens =
    "join CL_TRATAMENTOITEM I on I.ID_TRATAMENTO = T.ID and I.ID_EMPRESA = T.ID_EMPRESA "
    "join CL_PROCEDIMENTO PR on PR.ID = I.ID_PROCEDIMENTO and PR.ID_EMPRESA = I.ID_EMPRESA ";

// What every printed document of a treatment carries: the patient, the company with its
// municipality and its clinic settings (a company without them prints no document).
const char *const kDocumento =
    "from CL_TRATAMENTOS T "
    "join CLIENTE C on C.ID = T.ID_CLIENTE and C.ID_EMPRESA = T.ID_EMPRESA "
    "join EMPRESA E on E.ID = T.ID_EMPRESA "
    "join CL_CONFIG CF on CF.ID_EMPRESA = T.ID_EMPRESA "
    "join MUNICIPIO ME on ME.ID = E.ID_MUNICIPIO ";
// Kept apart from kDocumento because the consent does not name the professional. Any select that
// uses alias P has to append this after kDocumento, which supplies T.
const char *const kProfissional =
    "join CL_PROFISSIONAIS P on P.ID = T.ID_PROFISSIONAL and P.ID_EMPRESA = T.ID_EMPRESA ";
// Relies on the aliases E, ME and CF of kDocumento. It ends without a comma, so a caller that adds
// columns starts them with ", ". receituario() spells out the same three columns itself, so a
// change here has to be repeated there.
const char *const kColunasEmpresa =
    "E.NOMEFANTASIA, cast(ME.NOMEACENTUADO || '/' || ME.UF as varchar(43)) as NOME_MUNIC, "
    "CF.CAMINHO_TIMBRE ";

// Two char pointers cannot be added with +, so the shared pieces become QString before the
// statements are put together.
QString txt(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

// --- treatment sheet and lists ---------------------------------------------------------------

bool TDM_Client_Clinica::RelTratamento(int iID_Tratamento, int iID_Empresa)
{
    // The values stand in placeholder order: the treatment is :pa0, the company :pa1.
    // RelTratamentosDetalhado fills the same dataset, and both take their columns from
    // kTratamentoItens so that its calculated fields find the same names either way.
    return selecionar(cdsRelTratamentos,
                      txt(kTratamentoItens) + txt(kTratamento) + txt(kItens)
                          + "where T.ID = :pa0 and T.ID_EMPRESA = :pa1 order by I.ID",
                      {iID_Tratamento, iID_Empresa}, QStringLiteral("Relatorio Tratamento "));
}

// The joins keep the rows of one treatment within one company, but no condition here picks the
// company. The list covers every company unless sSqlTexto narrows it, for example with "and
// T.ID_EMPRESA = 3 ". The fragment follows a finished condition, so it has to begin with "and",
// and a blank must separate it from sOrder.
bool TDM_Client_Clinica::RelTratamentosDetalhado(const QString &sSqlTexto, const QString &sOrder,
                                                 const QDateTime &dtIni, const QDateTime &dtFim)
{
    // between includes both ends, and a start later than the end matches nothing. With an empty
    // sOrder the rows come in no guaranteed order, so the items of one treatment may be scattered.
    return selecionar(cdsRelTratamentos,
                      txt(kTratamentoItens) + txt(kTratamento) + txt(kItens)
                          + "where T.DATA between :pa0 and :pa1 " + sSqlTexto + sOrder,
                      {dtIni, dtFim}, QStringLiteral("Relatorio Tratamentos Detalhado"));
}

// Leaves kItens out, so a treatment gives one row however many items it has, and one without items
// is still listed, unlike in the detailed list. VALOR_TOTAL can therefore be summed over these
// rows. As in the detailed list, the company has to come from sSqlTexto.
bool TDM_Client_Clinica::RelTratamentosSimples(const QString &sSqlTexto, const QString &sOrder,
                                               const QDateTime &dtIni, const QDateTime &dtFim)
{
    return selecionar(cdsRelTratamentoSimples,
                      "select T.ID, T.DATA, T.HORA, T.STATUS, T.VALOR_TOTAL, C.NOME, "
                      "P.NOME as NOME_PROFISSIONAL, F.DESCRICAO as FORMAPAGTO "
                          + txt(kTratamento) + "where T.DATA between :pa0 and :pa1 " + sSqlTexto
                          + sOrder,
                      {dtIni, dtFim}, QStringLiteral("Relatorio Tratamentos Simples"));
}

// Gives one row per answer, with the form's date, note and patient repeated on each. The joins are
// inner, so a form without answers returns nothing, not even its heading data.
bool TDM_Client_Clinica::RelAnamneseCliente(int iID_Anamnese, int iID_Empresa)
{
    // The answer is matched to its form by ID and company, but the question by ID alone. Ordering
    // by ID_PERGUNTA keeps the questions in the same sequence on each form, whatever order the
    // answers were stored in.
    return selecionar(cdsRelAnamneseCLiente,
                      QStringLiteral(
                          "select A.ID, A.ID_EMPRESA, A.ID_CLIENTE, A.DATA, A.OBSERVACAO, "
                          "C.NOME as NOME_CLIENTE, Q.DESCRICAO as PERGUNTA_ANAMNESE, R.RESPOSTA "
                          "from CL_ANAMNESE_CLIENTE A "
                          "join CLIENTE C on C.ID = A.ID_CLIENTE and C.ID_EMPRESA = A.ID_EMPRESA "
                          "join CL_ANAMNESE_CLI_PERG R on R.ID_ANAMNESE = A.ID "
                          "and R.ID_EMPRESA = A.ID_EMPRESA "
                          "join CL_PERGUNTASANAMNESE Q on Q.ID = R.ID_PERGUNTA "
                          "where A.ID = :pa0 and A.ID_EMPRESA = :pa1 order by R.ID_PERGUNTA"),
                      {iID_Anamnese, iID_Empresa}, QStringLiteral("Relatorio Anamnese Cliente "));
}

// --- documents -------------------------------------------------------------------------------

bool TDM_Client_Clinica::RelAtestado(int iID_Tratamento, int iID_Empresa)
{
    // HORA_FIM is calculated from HORA (a fixed half hour after the start).
    return selecionar(
        cdsRelAtestados,
        "select FI.DESCRICAO as FINALIDADE, T.RESPONSAVEL, C.NOME, T.DATA, T.HORA, T.REPOUSO, "
        "P.NOME as NOME_PROFISSIONAL, P.NUM_REGISTRO, "
            + txt(kColunasEmpresa)
            + ", cast(case T.REPOUSODIASHORAS when 0 then 'dia(s)' when 1 then 'hora(s)' "
              "else '' end as varchar(7)) as REPOUSODIASHORAS, T.HORAENTRADA, T.HORASAIDA, "
              "T.CID, T.DATA_ATESTADO "
            + txt(kDocumento) + txt(kProfissional)
            + "join CL_FINALIDADE FI on FI.ID = T.ID_FINALIDADE "
              "where T.ID = :pa0 and T.ID_EMPRESA = :pa1",
        {iID_Tratamento, iID_Empresa}, QStringLiteral("Relatório de Atestados "));
}

// iIDConsentimento is the ID of the consent attached to the treatment (TC.ID), not of the registry
// entry it was made from. If attached consent 7 points to registry entry 2, the caller passes 7.
bool TDM_Client_Clinica::RelConsentimentos(int iID_Tratamento, int iID_Empresa,
                                           int iIDConsentimento)
{
    // The title comes from the registry (M.DESCRICAO) but the body from the text stored with the
    // treatment (TC.CONSENTIMENTO). Editing the registry entry later changes the printed title and
    // leaves the body as it was.
    return selecionar(cdsRelConsentimentos,
                      "select C.NOME, T.DATA, T.HORA, " + txt(kColunasEmpresa)
                          + ", M.DESCRICAO as DESCCONSENTIMENTO, TC.CONSENTIMENTO as OBSERVACAO "
                          + txt(kDocumento)
                          + "join CL_TRAT_CONSENTIMENTO TC on TC.ID_TRATAMENTO = T.ID "
                            "and TC.ID_EMPRESA = T.ID_EMPRESA "
                            "join CL_CONSENTIMENTO M on M.ID = TC.ID_CONSENTIMENTO "
                            "where T.ID = :pa0 and T.ID_EMPRESA = :pa1 and TC.ID = :pa2",
                      {iID_Tratamento, iID_Empresa, iIDConsentimento},
                      QStringLiteral("Relatório de Consentimentos "));
}

// NOME is the professional here and the patient is NOMECLIENTE, whereas in the other documents
// NOME is the patient. iIDSolicitacao is the ID of the request attached to the treatment.
bool TDM_Client_Clinica::RelSolicitacoes(int iID_Tratamento, int iID_Empresa, int iIDSolicitacao)
{
    // The request has to match the treatment and company as well as its own ID, so a request ID
    // from another treatment gives an empty result instead of the wrong patient's document.
    return selecionar(cdsRelSolicitacoes,
                      "select P.NOME, T.DATA, T.HORA, " + txt(kColunasEmpresa)
                          + ", S.SOLICITACAO as OBSERVACAO, P.NUM_REGISTRO, C.NOME as NOMECLIENTE "
                          + txt(kDocumento) + txt(kProfissional)
                          + "join CL_TRAT_SOLICITACOES S on S.ID_TRATAMENTO = T.ID "
                            "and S.ID_EMPRESA = T.ID_EMPRESA "
                            "where T.ID = :pa0 and T.ID_EMPRESA = :pa1 and S.ID = :pa2",
                      {iID_Tratamento, iID_Empresa, iIDSolicitacao},
                      QStringLiteral("Relatório de Solicitações "));
}

namespace {

// A prescription line prints the text kept with it, not the medicine's registry name.
QString receituario()
{
    // Ends inside the where clause with a trailing blank, so callers can append either another
    // "and" or the "order by". MUNICIPIO is joined twice: ME is the company's town, MC the
    // patient's. No column is read from MD, yet its inner join still drops a line whose medicine
    // is not in the registry; a patient without a municipality likewise gets no rows.
    return QStringLiteral("select C.NOME, P.NOME as NOME_PROFISSIONAL, P.NUM_REGISTRO, "
                          "E.NOMEFANTASIA, cast(ME.NOMEACENTUADO || '/' || ME.UF as varchar(43)) "
                          "as NOME_MUNIC, U.DESCRICAO as UNIDADE, CF.CAMINHO_TIMBRE, RP.QUANTIDADE, "
                            "cast(MC.NOMEACENTUADO || '/' || MC.UF as varchar(43)) "
                            "as NOME_MUNIC_CLI, C.ENDERECO, C.ENDERECONUM, C.BAIRRO, "
                            "RP.MEDICAMENTO, RP.POSOLOGIA ")
           + txt(kDocumento) + txt(kProfissional)
           + QStringLiteral("join CL_TRAT_PRESCRICOES RP on RP.ID_TRATAMENTO = T.ID "
                            "and RP.ID_EMPRESA = T.ID_EMPRESA "
                            "join CL_MEDICAMENTOS MD on MD.ID = RP.ID_MEDICAMENTO "
                            "join UNIDADEMEDIDA U on U.ID = RP.ID_UNIDADE "
                            "join MUNICIPIO MC on MC.ID = C.ID_MUNICIPIO "
                            "where T.ID = :pa0 and T.ID_EMPRESA = :pa1 ");
}

} // namespace

// iID_Presc is the ID of one prescription line (RP.ID), so this prints a single medicine.
// RelReceituarioTodos prints all the lines of the treatment.
bool TDM_Client_Clinica::RelReceituario(int iID_Tratamento, int iID_Empresa, int iID_Presc)
{
    // :pa2 continues the numbering begun in receituario(), which already uses :pa0 and :pa1.
    // Adding a placeholder there means renumbering this one and extending the value lists of both
    // callers.
    return selecionar(cdsRelReceituario, receituario() + "and RP.ID = :pa2",
                      {iID_Tratamento, iID_Empresa, iID_Presc},
                      QStringLiteral("Relatório de Receituario "));
}

// Fills the same dataset with the same columns as the single-line version, because both build on
// receituario(). Only the last condition and the order differ.
bool TDM_Client_Clinica::RelReceituarioTodos(int iID_Tratamento, int iID_Empresa)
{
    // Ordering by RP.ID lists the medicines by their line IDs. There is no :pa2 in this statement,
    // so just two values are passed.
    return selecionar(cdsRelReceituario, receituario() + "order by RP.ID",
                      {iID_Tratamento, iID_Empresa},
                      QStringLiteral("Relatório de Receituario "));
}

// --- commissions and payments ----------------------------------------------------------------

bool TDM_Client_Clinica::RelComissaoPagot(const QDateTime &dtIni, const QDateTime &dtFim,
                                          int iID_Empresa, const QString &sSql)
{
    // A receipt is listed only with every partner present: the professional's commission on
    // the item's procedure, the agreement and the receipt's payment type.
    return selecionar(
        cdsRelComissaoPagto,
        QStringLiteral(
            "select C.NOME as NOME_CLIENTE, P.NOME as NOME_PROFISSIONAL, P.NUM_REGISTRO, "
            "T.DATA as DATA_TRATAMENTO, PG.DT_PAGAMENTO, PG.VALOR, "
            "PR.DESCRICAO as DESCR_PROCEDIMENTO, PP.COMISSAO, T.ID as TRATAMENTO, "
            "V.ID_TRATAMENTO_ITEM as ID_ITEM, T.ID_EMPRESA, CV.COMISSAO as COMISSAO_CONVENIO, "
            "TP.TARIFA_CARTAO "
            "from CL_TRATAMENTOS T "
            "join CLIENTE C on C.ID = T.ID_CLIENTE and C.ID_EMPRESA = T.ID_EMPRESA "
            "join CL_PROFISSIONAIS P on P.ID = T.ID_PROFISSIONAL and P.ID_EMPRESA = T.ID_EMPRESA "
            "join CL_TRATAM_LANCTO_A_REC V on V.ID_TRATAMENTO = T.ID "
            "and V.ID_EMPRESA = T.ID_EMPRESA "
            "join LANCAMENTO_A_RECEBER L on L.ID = V.ID_LANCAMENTO_A_RECEBER "
            "and L.ID_EMPRESA = V.ID_EMPRESA "
            "join LANCAMENTO_A_RECEBER_PG PG on PG.ID_LANCAMENTO_A_RECEBER = L.ID "
            "and PG.ID_EMPRESA = L.ID_EMPRESA "
            "join CL_TRATAMENTOITEM I on I.ID = V.ID_TRATAMENTO_ITEM "
            "and I.ID_TRATAMENTO = T.ID and I.ID_EMPRESA = T.ID_EMPRESA "
            "join CL_PROCEDIMENTO PR on PR.ID = I.ID_PROCEDIMENTO and PR.ID_EMPRESA = I.ID_EMPRESA "
            "join CL_PROFISSIONAIS_PROCEDIMENTOS PP on PP.ID_PROFISSIONAL = T.ID_PROFISSIONAL "
            "and PP.ID_PROCEDIMENTO = I.ID_PROCEDIMENTO and PP.ID_EMPRESA = T.ID_EMPRESA "
            "join CL_CONVENIO CV on CV.ID = T.ID_CONVENIO and CV.ID_EMPRESA = T.ID_EMPRESA "
            "join TIPOPAGAMENTO TP on TP.ID = PG.ID_TIPO_PAGAMENTO "
            "where T.ID_EMPRESA = :pa0 ")
            + sSql
            + QStringLiteral(" and PG.DT_PAGAMENTO between :pa1 and :pa2 "
                             "order by P.NOME, PG.DT_PAGAMENTO"),
        {iID_Empresa, dtIni, dtFim}, QStringLiteral("Relatório de Comissão "));
}

// Payments of 100 and 50 under one type come out as one row with VALORBRUTO 150. The fee is part
// of the grouping because the net value is worked out per row: types sharing a description but not
// a fee stay on separate rows, while types equal in both merge. sSql stands before "group by", so
// it can hold conditions but no order, and the rows come unsorted.
bool TDM_Client_Clinica::RelTratamentosPagtos(const QDateTime &dtIni, const QDateTime &dtFim,
                                              int iID_Empresa, const QString &sSql)
{
    // The caller's conditions narrow the payments before they are summed.
    return selecionar(cdsRelTipoPagtos,
                      QStringLiteral("select TP.DESCRICAO, TP.TARIFA_CARTAO, "
                                     "sum(PG.VALOR) as VALORBRUTO from CL_TRATAMENTOPAGTO PG "
                                     "join CL_TRATAMENTOS T on T.ID = PG.ID_TRATAMENTO "
                                     "and T.ID_EMPRESA = PG.ID_EMPRESA "
                                     "join TIPOPAGAMENTO TP on TP.ID = PG.ID_TIPOPAGAMENTO "
                                     "where PG.ID_EMPRESA = :pa0 "
                                     "and PG.DATA between :pa1 and :pa2 ")
                          + sSql + QStringLiteral(" group by TP.DESCRICAO, TP.TARIFA_CARTAO"),
                      {iID_Empresa, dtIni, dtFim},
                      QStringLiteral("Relatório de Pagamentos de Tratamentos "));
}

// --- patients, returns and agenda ------------------------------------------------------------

bool TDM_Client_Clinica::RelCLientesSemTratamentos(int iIDEmpresa, const QDate &dtIni,
                                                   const QDate &dtFim, const QString &sCompl,
                                                   const QString &sOrder)
{
    // dtIni is bound twice because :pa0 sits in the subselect and :pa1 in the "not exists". Take a
    // period from 1 January to 31 March: a patient last seen on 10 December is listed with that
    // date, one seen on 5 February is not. The "not exists" has no upper limit, so a treatment
    // dated after the period excludes the patient too. A treatment exactly on the start date does
    // not exclude, but ULTIMODATA ignores it and is null if there was no earlier one. The status
    // of a treatment is not looked at.
    return selecionar(
        cdsClientesSemTratamentos,
        QStringLiteral(
            "select C.ID, C.NOME, C.ENDERECO, C.ENDERECONUM, C.FONE1, C.CELULAR1, C.BAIRRO, "
            "M.NOMEACENTUADO as MUNICIPIO, "
            "(select max(U.DATA) from CL_TRATAMENTOS U where U.ID_CLIENTE = C.ID "
            "and U.ID_EMPRESA = C.ID_EMPRESA and U.DATA < :pa0) as ULTIMODATA "
            "from CLIENTE C join MUNICIPIO M on M.ID = C.ID_MUNICIPIO "
            "where C.ATIVO = 'S' "
            "and not exists (select 1 from CL_TRATAMENTOS D where D.ID_CLIENTE = C.ID "
            "and D.ID_EMPRESA = C.ID_EMPRESA and D.DATA > :pa1) "
            "and exists (select 1 from CL_TRATAMENTOS A where A.ID_CLIENTE = C.ID "
            "and A.ID_EMPRESA = C.ID_EMPRESA and A.DATA < :pa2) "
            "and C.ID_EMPRESA = :pa3 ")
            + sCompl + sOrder,
        {dtIni, dtIni, dtFim, iIDEmpresa}, QStringLiteral("Consulta Clientes Sem Tratamentos "));
}

namespace {
// A treatment with its patient, professional and agreement, for the lists of visits.
const char *const kVisitas =
    "from CL_TRATAMENTOS T "
    "join CLIENTE C on C.ID = T.ID_CLIENTE and C.ID_EMPRESA = T.ID_EMPRESA "
    "join CL_PROFISSIONAIS P on P.ID = T.ID_PROFISSIONAL and P.ID_EMPRESA = T.ID_EMPRESA "
    "join CL_CONVENIO CV on CV.ID = T.ID_CONVENIO and CV.ID_EMPRESA = T.ID_EMPRESA "
    "where 1=1 ";
} // namespace

// Selects by the return date, not the date of the visit, so treatments with no DATA_RETORNO drop
// out: between is not true for null. A treatment without an agreement is missing as well, because
// kVisitas joins CL_CONVENIO.
bool TDM_Client_Clinica::RelRetornosTratamentos(int iIDEmpresa, const QDate &dDtIni,
                                                const QDate &dDtFim, const QString &sComplSql)
{
    // "where 1=1" in kVisitas lets sComplSql be empty or start with "and". The fixed conditions
    // come after the fragment, and "and" binds tighter than "or", so an "or" in the fragment needs
    // brackets; otherwise its first branch would escape the period and company limits.
    return selecionar(cdsRelRetornosTratamentos,
                      "select T.ID as TRATAMENTO, C.NOME as CLIENTE, C.FONE1, C.CELULAR1, T.DATA, "
                      "T.DATA_RETORNO, P.NOME as PROFISSIONAL, CV.DESCRICAO as CONVENIO "
                          + txt(kVisitas) + sComplSql
                          + " and T.DATA_RETORNO between :pa0 and :pa1 and T.ID_EMPRESA = :pa2 "
                            "order by T.DATA_RETORNO",
                      {dDtIni, dDtFim, iIDEmpresa}, QStringLiteral("Retornos de Tratamentos "));
}

// The professional is always compared, so no value of iIDProfissional stands for all of them, and
// one call gives one professional's agenda. Rows run by day and then by hour. The rules for
// sComplSql are those of RelRetornosTratamentos, since both build on kVisitas.
bool TDM_Client_Clinica::RelAgenda(int iIDEmpresa, int iIDProfissional, const QDate &dDtIni,
                                   const QDate &dDtFim, const QString &sComplSql)
{
    // Every appointment of the period, cancelled and missed ones too.
    return selecionar(cdsRelAgenda,
                      "select C.NOME as CLIENTE, C.FONE1, C.CELULAR1, T.DATA, T.HORA, "
                      "P.NOME as PROFISSIONAL, CV.DESCRICAO as CONVENIO "
                          + txt(kVisitas) + sComplSql
                          + " and T.DATA between :pa0 and :pa1 and T.ID_EMPRESA = :pa2 "
                            "and T.ID_PROFISSIONAL = :pa3 order by T.DATA, T.HORA",
                      {dDtIni, dDtFim, iIDEmpresa, iIDProfissional},
                      QStringLiteral("Relatorio Agenda "));
}
