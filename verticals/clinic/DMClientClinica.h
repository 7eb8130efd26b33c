#pragma once

#include "verticals/VerticalDataModule.h"

#include <QDate>
#include <QTime>

// The clinic module's server data module: the SQL datasets behind its client module's
// providers, on the main connection.
class TDM_Clinica_Server : public VerticalServerModule
{
    Q_OBJECT
public:
    explicit TDM_Clinica_Server(QObject *parent = nullptr);
    ~TDM_Clinica_Server() override;
};

// The professional's commission on one received payment: the agreement's share and the card
// fee come off the received value first (a percentage of zero or less takes nothing off),
// then the professional's percentage applies to what is left. Values are kept unrounded.
struct ComissaoClinica
{
    double valor = 0, parteConvenio = 0, tarifaCartao = 0, liquido = 0, valorPagar = 0,
           somaComTarifa = 0;
    static ComissaoClinica calcular(double valor, double comissaoConvenio, double tarifaCartao,
                                    double comissaoProfissional);
};

// The clinic module's client data module: the patient's clinical side (the customer is the
// patient). Registries, record numbers and agreements per patient, anamnesis forms,
// treatments with their items, payments and attached documents, and the report datasets.
//
// Fragments are appended unchanged after each method's own conditions; callers build them
// in code from integers and ":paN" placeholders (values bound after the method's own).
class TDM_Client_Clinica : public VerticalDataModule
{
    Q_OBJECT
public:
    explicit TDM_Client_Clinica(QObject *parent = nullptr);
    ~TDM_Client_Clinica() override;

    // --- registries -------------------------------------------------------------------------
    bool LocalicarProcedimentos(int iID_Empresa, const QString &sTextSQL, const QString &sOrder);
    bool LocalizarGrupoProcedimentos(const QString &sTextSQL, const QString &sOrder);
    bool LocalizarEspecialidades(const QString &sTextoSql, const QString &sOrder);
    bool LocalicarProfissionais(int iID_Empresa, const QString &sTextSQL, const QString &sOrder);
    bool ConsultarProfissionais(int iID_Empresa, const QString &sTextSQL, const QString &sOrder);
    bool LocalizarConvenios(int iID_Empresa, const QString &sTextoSQL, const QString &sOrder);
    bool LocalizarPerguntasAnamnese(const QString &sTextoSQL, const QString &sOrder);
    bool LocalizarCID(const QString &sTextSQL, const QString &sOrder);
    bool SelecionaMedicamentos(const QString &sTextoWhere, const QString &sOrder);
    bool SelecionaClasseMedicamentos(const QString &sWhere);
    bool SelecionaModeloPrescricoes(const QString &sWhere);
    bool SelecionaFinalidade(const QString &sWhere);
    bool SelecionaConsentimentos(const QString &sWhere);
    bool SelecionaSolicitacoes(const QString &sWhere);
    bool SelecionaClinicaConfig(int iID_Empresa);

    // --- relations between registries -------------------------------------------------------
    bool LocalizarProfissionais_Procedimentos(int iIDEmpresa, int iIDProfissional);
    bool LocalizarProcedimentos_Convenio(int iIDProcedimento, int iIDEmpresa);
    // Active procedures of an active professional priced under an active agreement.
    bool ConsultaProcedimentos(int iIDProfissional, int iIDConvenio, int iIDEmpresa,
                               const QString &sTextoSQL, const QString &sOrder);
    // Whether the procedure has a price under the agreement in the current company.
    bool ExisteProcedimentoConvenio(int iID_Procedimento, int iID_Convenio);
    // The professional's procedures into cdsAuxiliar, for the caller to copy.
    bool ClonarProcedimentos(int iIDProfissional, int iID_Empresa);
    bool ConsultaModelosPrescricoes(const QString &sSqlTexto, const QString &sOrder);

    // --- patient records --------------------------------------------------------------------
    bool SelecionaNumeroProntuarioCLiente(int iIDCLiente, int iIDEmpresa);
    // The highest record number of the company over every speciality; 0 when there is none
    // (and on error).
    int MaxPronturarioClienteEmpresa(int iID_Empresa);
    bool SelecionaConvenioCliente(int iIDEmpresa, int iIDCliente);
    bool SelecionaAnamneseCliente(const QString &sSqlTexto, const QString &sOrder);
    bool SelecionaAnamneseCLienteID(int iID, int iIDEmpresa);
    bool SelecionaAnamneseClientePerguntas(int iID_Anamnese, int iID_Empresa);
    bool ConsultaAnamneseCliente(const QString &sSqlTexto, const QString &sOrder);
    bool ConsultaAnamneseClientePorData(const QDate &dDtIni, const QDate &dDtFim);

    // --- treatments -------------------------------------------------------------------------
    bool SelecionaTratamento(int iID_Tratamento, int iID_Empresa);
    bool LocalizarTratamentos(int iIDEmpresa, const QString &sTextoSQL, const QString &sOrder);
    bool LocalizarTratamentosData(int iIDEmpresa, const QDate &dDtIni, const QDate &dDtFim);
    bool LocalizarTratamentosClienteData(int iIDCLiente, int iIDEmpresa, const QDate &dDtIni,
                                         const QDate &dDtFim);
    bool HistoricoTratamentosDisgnostico(int iIDEmpresa, int iIDCliente);
    bool LocalizarTratamentosItens(int iIDTratamento, int iIDEmpresa);
    bool LucalizarTratamentoItemPorItem(int iID, int iIDTratamento, int iIDEmpresa);
    // The next item number of the treatment (1 for the first); 0 on error.
    int MaximoTratamentoItem(int iIDTratamento, int iIDEmpresa);
    bool ConsultaTramentosItens(int iIDTratamento, int iIDEmpresa);
    bool ConsultaTramentosItensPorDente(int iIDTratamento, int iIDEmpresa, int iDente);
    bool ConsultaTramentosItensPorCliente(int iIDCliente, int iIDEmpresa);
    bool SelecionaTratamentosItemProfAdic(int iIdItem, int iID_Tratamento, int iID_Empresa);
    bool LocalizaTratamentoPagto(int iIDTratamento, int iIDEmpresa);
    bool ConstulataPagtoTratamentos(int iIDEmpresa, int iID_Tratamento);
    bool LocalizaTratamentoLanctoRec(int iIDTratamento, int iIDEmpresa);
    bool SelecionaTratamCaixaMovimento(const QString &sSqlTexto);

    // --- files, prescriptions, requests, consents and the patient's history ---------------
    bool SelecionaTratamentosArquivos(int iID_Tratamento, int iID_Empresa);
    // The per-patient selections join the treatment's columns first: ID, ID_EMPRESA (and a
    // file's DATA) are the treatment's there.
    bool SelecionaTratamentosArquivosPorCliente(int iID_Cliente, int iID_Empresa);
    bool HistoricoTratamentosArquivosPorCliente(int iID_Cliente, int iID_Empresa);
    bool SelecionaTratamentosPrescricoes(int iID_Tratamento, int iID_Empresa);
    bool SelecionaTratamentosPrescricoesPorCliente(int iID_Cliente, int iID_Empresa);
    bool ConsultsTratamentosPrescricoesPorCliente(int iID_Cliente, int iID_Empresa);
    bool SelecionaTratamentosSolicitacoes(int iID_Tratamento, int iID_Empresa);
    bool SelecionaTratamentosSolicitacoesPorCliente(int iID_Cliente, int iID_Empresa);
    bool HistoricoTratamentosSolicitacoesPorCliente(int iID_Cliente, int iID_Empresa);
    bool SelecionaTratamentosConsentimento(int iID_Tratamento, int iID_Empresa);
    bool HistoricoTratamentosConsentimentoPorCliente(int iID_Cliente, int iID_Empresa);

    // --- deletes of a treatment's financial postings ------------------------------------------
    // Deletes every cash-book movement linked to the treatment (their links go with them by
    // cascade). Without a cash book of the user for that day it tells so and ends the
    // caller's action silently, deleting nothing. True when nothing was linked; false when
    // the statement fails.
    bool ExcluirTratam_Caixa_Movimento(int iIDUsuario, int iIDEmpresa, int iIDTratam,
                                       const QDateTime &dtDataHora);
    // The treatment's payments (in the current company), each with its audit row, all in one
    // transaction; false when there were none or the database refused one (then nothing goes).
    bool ExcluirRegTratamPagamentos(int iIDTratam, int iIDUsuario);
    // The receivables linked to the treatment (in the current company), as above; a
    // receivable of another document that carries the same number stays.
    bool ExcluirRegTratamAReceber(int iIDTratam, int iIDUsuario);
    // The treatment's receivable links, without audit rows.
    bool ExcluirVinculoTratamAReceber(int iIDTratam, int iIDUsuario);

    // --- report data ----------------------------------------------------------------------------
    // Dates bound as given; the period's start is the first date parameter. The fragments are
    // appended where each statement says.
    bool RelTratamento(int iID_Tratamento, int iID_Empresa);
    bool RelTratamentosDetalhado(const QString &sSqlTexto, const QString &sOrder,
                                 const QDateTime &dtIni, const QDateTime &dtFim);
    bool RelTratamentosSimples(const QString &sSqlTexto, const QString &sOrder,
                               const QDateTime &dtIni, const QDateTime &dtFim);
    bool RelAnamneseCliente(int iID_Anamnese, int iID_Empresa);
    bool RelAtestado(int iID_Tratamento, int iID_Empresa);
    bool RelConsentimentos(int iID_Tratamento, int iID_Empresa, int iIDConsentimento);
    bool RelSolicitacoes(int iID_Tratamento, int iID_Empresa, int iIDSolicitacao);
    bool RelReceituario(int iID_Tratamento, int iID_Empresa, int iID_Presc);
    bool RelReceituarioTodos(int iID_Tratamento, int iID_Empresa);
    // One row per receipt of a receivable linked to a treatment item, with the professional's
    // commission on the item's procedure.
    bool RelComissaoPagot(const QDateTime &dtIni, const QDateTime &dtFim, int iID_Empresa,
                          const QString &sSql);
    // The company's treatment payments of the period summed by payment type and card fee.
    bool RelTratamentosPagtos(const QDateTime &dtIni, const QDateTime &dtFim, int iID_Empresa,
                              const QString &sSql);
    // Active patients with a treatment before the end and none after the start, with the
    // date of their last treatment before the start.
    bool RelCLientesSemTratamentos(int iIDEmpresa, const QDate &dtIni, const QDate &dtFim,
                                   const QString &sCompl, const QString &sOrder);
    bool RelRetornosTratamentos(int iIDEmpresa, const QDate &dDtIni, const QDate &dDtFim,
                                const QString &sComplSql);
    bool RelAgenda(int iIDEmpresa, int iIDProfissional, const QDate &dDtIni, const QDate &dDtFim,
                   const QString &sComplSql);

    // --- calculated fields and pure arithmetic -------------------------------------------
    // "Sim" when the flag without surrounding blanks is "S", else "Não".
    static QString textoAtivo(const QVariant &ativo);
    // The record number with "0"s in front up to four characters; null counts as 0.
    static QString textoNumeroProntuario(const QVariant &numero);
    // The end of a certificate's appointment: the start plus 30 minutes, as "hh:mm".
    static QString horaFimAtestado(const QTime &hora);
    // A payment type's gross total less its card fee in percent (null fee counts as 0).
    static double valorLiquidoTipoPagto(double bruto, const QVariant &tarifaCartao);
    // The text of an appointment status letter; empty for any other.
    static QString textoStatusTratamento(const QString &codigo);
    // The text of an item's status letter (exactly "P", "I" or "E"); empty for any other.
    static QString textoStatusProc(const QString &codigo);
    void cdsCL_ProcedimentoCalcFields(ClientDataSet &DataSet);
    void cdsCL_CLiente_NUm_ProntuarioCalcFields(ClientDataSet &DataSet);
    void cdsConsTratamentosItensCalcFields(ClientDataSet &DataSet);
    void cdsRelTratamentosCalcFields(ClientDataSet &DataSet);
    void cdsRelTratamentoSimplesCalcFields(ClientDataSet &DataSet);
    void cdsRelComissaoPagtoCalcFields(ClientDataSet &DataSet);
    void cdsRelTipoPagtosCalcFields(ClientDataSet &DataSet);
    void cdsRelAtestadosCalcFields(ClientDataSet &DataSet);

    ClientDataSet *cdsAuxiliar = nullptr;
    ClientDataSet *cdsCL_Procedimento = nullptr;
    ClientDataSet *cdsCL_Grupo_Procedimento = nullptr;
    ClientDataSet *cdsCL_Especialidades = nullptr;
    ClientDataSet *cdsCL_Profissionais = nullptr;
    ClientDataSet *cdsConsProfissionais = nullptr;
    ClientDataSet *cdsCL_Profissionais_Procedimentos = nullptr;
    ClientDataSet *cdsCL_Convenio = nullptr;
    ClientDataSet *cdsCL_Procedimentos_Convenio = nullptr;
    ClientDataSet *cdsConsProcedimentos = nullptr;
    ClientDataSet *cdsCL_PerguntasAnamnese = nullptr;
    ClientDataSet *cdsCL_Finalidade = nullptr;
    ClientDataSet *cdsCL_Consentimento = nullptr;
    ClientDataSet *cdsCL_Solicitacoes = nullptr;
    ClientDataSet *cdsCL_ClasseMedicamentos = nullptr;
    ClientDataSet *cdsCL_MEdicamentos = nullptr;
    ClientDataSet *cdsCL_CID = nullptr;
    ClientDataSet *cdsCL_Mod_Prescricoes = nullptr;
    ClientDataSet *cdsConsMod_Prescricoes = nullptr;
    ClientDataSet *cdsCL_Config = nullptr;
    ClientDataSet *cdsCL_CLiente_NUm_Prontuario = nullptr;
    ClientDataSet *cdsCL_Cliente_Convenio = nullptr;
    ClientDataSet *cdsCL_Anamnese_Cliente = nullptr;
    ClientDataSet *cdsConsAnamnese_Cliente = nullptr;
    ClientDataSet *cdsCL_Anamnese_Cli_Perg = nullptr;
    ClientDataSet *cdsCL_Tratamentos = nullptr;
    ClientDataSet *cdsConsTratamentos = nullptr;
    ClientDataSet *cdsHistoricoTratamento = nullptr;
    ClientDataSet *cdsCL_TratamentoItem = nullptr;
    ClientDataSet *cdsConsTratamentosItens = nullptr;
    ClientDataSet *cdsCL_Trat_Item_Prof_Adic = nullptr;
    ClientDataSet *cdsCL_TratamentoPagto = nullptr;
    ClientDataSet *cdsConsPagtosTratamento = nullptr;
    ClientDataSet *cdsCL_Tratam_Lancto_A_Rec = nullptr;
    ClientDataSet *cdsCL_Tratamentos_Caixa_Mov = nullptr;
    ClientDataSet *cdsCL_Trat_Arquivos = nullptr;
    ClientDataSet *cdsCL_Trat_Prescricoes = nullptr;
    ClientDataSet *cdsCL_Trat_Solicitacoes = nullptr;
    ClientDataSet *cdsCL_Trat_Consentimento = nullptr;
    ClientDataSet *cdsConsHistTratPrescricao = nullptr;
    ClientDataSet *cdsConsHistoricoTratSolic = nullptr;
    ClientDataSet *cdsConsHistoricoTratArq = nullptr;
    ClientDataSet *cdsConsHistoricoTrarCons = nullptr;
    ClientDataSet *cdsRelTratamentos = nullptr;
    ClientDataSet *cdsRelTratamentoSimples = nullptr;
    ClientDataSet *cdsRelAnamneseCLiente = nullptr;
    ClientDataSet *cdsRelAtestados = nullptr;
    ClientDataSet *cdsRelConsentimentos = nullptr;
    ClientDataSet *cdsRelSolicitacoes = nullptr;
    ClientDataSet *cdsRelReceituario = nullptr;
    ClientDataSet *cdsRelComissaoPagto = nullptr;
    ClientDataSet *cdsRelTipoPagtos = nullptr;
    ClientDataSet *cdsClientesSemTratamentos = nullptr;
    ClientDataSet *cdsRelRetornosTratamentos = nullptr;
    ClientDataSet *cdsRelAgenda = nullptr;
    ClientDataSet *cdsDadosRelComissao = nullptr;

protected:
    VerticalServerModule *servidor() const override;
};

extern TDM_Clinica_Server *DM_Clinica_Server;
extern TDM_Client_Clinica *DM_Client_Clinica;
