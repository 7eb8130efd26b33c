#pragma once

#include "verticals/VerticalDataModule.h"

#include <QDate>
#include <QObject>

// The real-estate module's server data module: the SQL datasets behind its client module's
// providers, sdsAuxiliar among them, on the main connection.
class TDM_Imob_Server : public VerticalServerModule
{
    Q_OBJECT
public:
    explicit TDM_Imob_Server(QObject *parent = nullptr);
    ~TDM_Imob_Server() override;
    SqlDataSet *sdsAuxiliar = nullptr;
};

// The real-estate module: properties and their owners (suppliers), rentals with tenants and
// guarantors (customers) and extra charges, inspections, photos and notifications, and the
// documents printed from them. A rental's receivables carry the rental's ID in NUM_NOTA and
// the charge kind's letter (IM_ADICIONAIS.IDENTIDICADOR) in TIPO_LANCAMENTO; the owners'
// payables of a receipt carry the rental in NUM_NOTA and the receivable in NUM_DOCUMENTO.
//
// Fragments (sWhere, sOrder, pSqlCompl) are the callers' own code, built from integers and
// bound values; typed text never reaches them. Every selector answers whether rows came
// back and reports a database error as "Erro SQL" with its title.
class TDM_Imob_Client : public VerticalDataModule
{
    Q_OBJECT
public:
    explicit TDM_Imob_Client(QObject *parent = nullptr);
    ~TDM_Imob_Client() override;

    // --- registries and selections ------------------------------------------------------
    bool Selecionar_Tipo_Transacao(const QString &sWhere);
    bool Selecionar_Tipo_Imovel(const QString &sWhere);
    bool Selecionar_Imovel(int nID);
    bool Selecionar_CaracteristicaTipoImovel(int nIDTipoImovel);
    bool Selecionar_ImovelCaracteristicas(int nIDImovel);
    bool Selecionar_ImovelProprietarios(int nIDImovel);
    bool Selecionar_AluguelCliente(int nIDAguel);
    bool Consulta_AluguelCliente(const QString &sWhere, const QString &sOrder);
    bool Selecionar_AluguelFiadores(int nIDAguel);
    bool Seleciona_DadosImovel(int nIDImovel);
    bool Consultar_ImoveisDisponiveis(const QString &sWhere, const QString &sOrder);
    bool Consultar_ImoveisID(int nID_Imovel);
    bool Seleciona_RelCadImovel(int nIDImovel);
    bool Seleciona_RelVistoria(int nIDVistoria);
    bool Seleciona_RelVistoriaFiltro(const QString &sWhere);
    bool Seleciona_RelAssinaturaVistoria(int nIDAluguel);
    bool Seleciona_RelReciboChavesEntrega(int nIDAlguel);
    bool Seleciona_RelReciboChavesDevolucao(int nIDAlguel);
    bool Selecionar_RelAluguel(const QDate &pDtInicio, const QDate &pDtFim,
                               const QString &pSqlCompl, bool bUsarData);
    bool Selecionar_AluguelRel(const QDate &pDtInicio, const QDate &pDtFim,
                               const QString &pSqlCompl);
    bool Selecionar_RelComprovanteAnual(const QDate &pDtInicio, const QDate &pDtFim,
                                        const QString &pSqlCompl);
    bool RelFichaAluguelPeriodo(const QDate &dDataIni, const QDate &dDataFim,
                                const QString &sSqlWhere);
    bool SelecionaIM_Adicionais(const QString &sWhere);
    bool SelecionaAdicionaisDoAluguel(int nIDAluguel);
    // The rental's highest charge number; 0 without charges and on error.
    int SelecionaMaximoImoviesAdicionas(int nIDAluguel);
    bool Consultar_Vistorias(int nID_Aluguel, int nID_Imovel);
    bool Consultar_Todas_Vistorias();
    bool Consultar_VistoriasFiltro(const QString &sWhere);
    bool Seleciona_Vistorias(int nID_Vistoria);
    bool Seleciona_VistoriasComodos(int nID_Vistoria);
    bool Seleciona_VistoriasComodosItens(int nID_Comodo, int nIDVistoria);
    bool Seleciona_VistoriasComodosClonar(int nID_Vistoria);
    bool Seleciona_VistoriasComodosItensClonar(int nID_Comodo, int nIDVistoria);
    bool Seleciona_ImovelFotosIDImovel(int nID_Imovel);
    bool Seleciona_VistoriaFotosIDVistoria(int nID_Vistoria);
    bool Seleciona_VistoriaFotosIDVistoriaClonar(int nID_Vistoria);
    bool Seleciona_ImovelNotificacoesIDImovel(int nID_Imovel);
    bool Localiza_ImovelPorProp(int nIDImovel, int nIDProp);
    bool Localiza_AluguelCliente(int nIDAluguel, int nIDCliente);
    bool Localiza_AluguelFiador(int nIDAluguel, int nIDCliente);
    int Localiza_AlguelCliente_Pincipal(int nIDAluguel);
    int Localiza_Fornecedor_Pincipal(int nIDImovel);
    bool ExcluirRegImovel_Forn(int iImovel, int iFornecedor, int iIDUsuario);
    bool ExcluirRegCliente_Alguel(int iAlguel, int iCliente, int iIDUsuario);
    bool ExcluirRegFiador_Alguel(int iAlguel, int iCliente, int iIDUsuario);

    // --- receivables and the owners' payables ---------------------------------------------
    // One payable per owner of the property for the newest payment of receivable iIDLancto:
    // the payment's value (at most what the receivable owed), less the rental's fee on the
    // receivable's first payment when its charge kind subtracts it, split evenly to the cent.
    // The owners' rows are written together or not at all; true when they were written (or
    // there was nothing to pass on).
    bool InserirContasPagarProprietarionoRec(int nIDAluguel, int nIDImovel, int iIDLancto,
                                             const QString &sTipoVencto);
    // nqtdeParc payables of dValor each for the first owner of the property.
    bool InserirContasPagarProprietarionoRecVariasParc(int nIDAluguel, int nIDImovel, int iIDLancto,
                                                       int nqtdeParc, const QString &sTipoVencto,
                                                       double dValor);
    // Removes the owners' payables of the receivable's payments; false (the reversal stops)
    // for a charge other than rent, when an owner has been paid (after telling the user) or
    // when the removal failed.
    bool ExtornarContasPagarProprietarionoRec(int nIDAluguel, int nIDImovel, int iID_Lancto);
    bool SetarDivisaoDescontoLanctoRec(double nValor, const QString &sDescricao, int nIDEmpresa,
                                       int nIDCliente, int nParcela);
    int SelecionaPrimeiroLanctoRecAluguelAberto(int nIDEmpresa, int nIDCliente);
    // Removes the customer's unpaid rent receivables of the current company, each audited.
    bool ExcluirLacntoRec(int nIDCliente);

    // --- rent receipts --------------------------------------------------------------------
    bool Seleciona_RelReciboAluguel(int nIDEmpresa, int nIDCliente, const QDate &dDataPagto);
    bool Seleciona_RelReciboAluguelNaoPago(int nIDEmpresa, int nIDCliente, int nNumNota,
                                           const QDate &dDataPagto);
    bool Seleciona_RelReciboAluguelNaoPagoRel(int nIDEmpresa, const QDate &dDataVenctoIni,
                                              const QDate &dDataVenctoFim, const QString &sCompl);

    ClientDataSet *cdsIM_TipoTransacao = nullptr, *csdIM_TipoImovel = nullptr;
    ClientDataSet *cdsIM_Imovel = nullptr, *cdsIM_Caracteristicas = nullptr;
    ClientDataSet *cdsIM_Imovel_Caract = nullptr, *cdsIM_Imovel_Prop = nullptr;
    ClientDataSet *cdsImovel_Prop = nullptr;
    ClientDataSet *cdsIM_Aluguel = nullptr, *cdsIm_Aluguel_Cliente = nullptr;
    ClientDataSet *cdsIM_Aluguel_Fiadores = nullptr;
    ClientDataSet *cdsAluguel_Cliente = nullptr, *cdsAlguel_Fiadores = nullptr;
    ClientDataSet *cdsConsImovies = nullptr, *cdsRelAluguel = nullptr, *cdsAluguelRel = nullptr;
    ClientDataSet *cdsIM_Comodos = nullptr, *cdsIM_Comodos_Itens = nullptr;
    ClientDataSet *cdsIM_Vistoriador = nullptr;
    ClientDataSet *cdsIM_Vistoria = nullptr, *cdsIM_Vistoria_Comodos = nullptr;
    ClientDataSet *cdsIM_Vistoria_Itens = nullptr;
    ClientDataSet *cdsVistorias = nullptr, *cdsConsVistorias = nullptr;
    ClientDataSet *cdsIM_Imovel_Fotos = nullptr, *cdsIM_Vistoria_Fotos = nullptr;
    ClientDataSet *cdsIM_Imovel_Notificacao = nullptr;
    ClientDataSet *cdsImovel = nullptr, *cdsRelImovel = nullptr, *cdsRelVistoria = nullptr;
    ClientDataSet *cdsRelReciboChaves = nullptr, *cdsComprovanteAnual = nullptr;
    ClientDataSet *cdsRelFichaAluguel = nullptr, *cdsRelRecibo = nullptr;
    ClientDataSet *cdsIM_Cobranca = nullptr;
    ClientDataSet *cdsIM_adicionais = nullptr, *cdsIM_ALUGUEL_ADICIONAIS = nullptr;
    ClientDataSet *cdsAuxiliar = nullptr, *cdsAuxiliar2 = nullptr;
    // The single-value reads and one-off statements (over the server module's sdsAuxiliar).
    ClientDataSet *sdsAuxiliar = nullptr;

protected:
    VerticalServerModule *servidor() const override;

private:
    bool reciboChaves(int nIDAlguel, const QString &final);
    bool inserirPagar(int nIDAluguel, int iIDLancto, int idFornecedor, const QString &tipo,
                      int parcela, int parcelaDe, double valor);
};

extern TDM_Imob_Server *DM_IMOB_SERVER;
extern TDM_Imob_Client *DM_Imob_Client;
