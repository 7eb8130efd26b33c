// The main window's ribbon: every action with its name, caption, category and place in the
// ribbon, what it opens, and the small commands some actions run themselves.
#include "core/Principal.h"

#include "core/ScreenRegistry.h"
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"
#include "data/DMClient.h"
#include "platform/Exceptions.h"
#include "platform/os/Processes.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// What an action does: open its screen as a page (or a modal window when the settings ask
// for it), open a modal dialog (freed afterwards, or kept until the main window goes), run a
// command of the main window, or nothing (the action has no handler and stays disabled).
enum class Opens { Page, Modal, ModalKept, Command, Notice, Nothing };

// A row of the action table, filled by position, so the order of these fields is the format of
// each row in ribbonActions. Fields left off at the end take the defaults below; a later field can
// be reached only by spelling out those before it. The ac_cad_empresa row, for example, writes
// nullptr, "" and nullptr for run, notice and prepare just to get to after. A new field belongs at
// the end, with a default, or the existing rows shift.
struct TfPrincipal::RibbonAction
{
    // It becomes the objectName of the QAction, and buildRibbon, execute and the enabling methods
    // find the action again through it, so no two rows may share a name. It is converted as
    // Latin-1, unlike the captions, so keep it plain ASCII.
    const char *name; // the component name: the profiles' permission key
    // Converted with fromUtf8, as are the category, the notice and the tab and group titles, so
    // this source has to stay saved as UTF-8 for the accents to come out right.
    const char *caption;
    const char *category;
    // Must equal a caption in ribbonTabs byte for byte, accents included. An empty string, not
    // nullptr, keeps the action out of any place of its own: ac_sairdosistema and
    // ac_ac_selecionarempresa are shown only through kActionsTabItems.
    const char *tab;   // ribbon tab and group
    // Matched against the groups of the chosen tab only. An empty string is a real group name
    // here: the first group of "Utilitários" is called "".
    const char *group;
    Opens opens;
    // The key looked up in ScreenRegistry. While no screen is registered under this name,
    // isAvailable answers false and the action is disabled. Several rows may name the same screen
    // and differ in their run step, as the three rows for TfNFCupom with a C or T coupon type do.
    const char *screen = ""; // class of the screen (Page, Modal, ModalKept)
    // Command: what it runs. Page and modal: a step before opening.
    void (TfPrincipal::*run)() = nullptr;
    // Never nullptr: execute reads its first character without a check, so a row that skips it on
    // the way to a later field has to write "". It is shown whatever the kind of the action, so a
    // modal row can show a notice and still open its window.
    const char *notice = ""; // shown first
    // Called by openModal alone; a Page row that sets it would see no effect.
    void (TfPrincipal::*prepare)(QWidget *screen) = nullptr; // before a modal shows
    // Runs only for Page rows, as soon as NovaPagina returns. Both ac_cad_empresa and
    // ac_config_empresa open TfCadEmpresa, but only the first has this step and so changes the
    // selected company.
    void (TfPrincipal::*after)() = nullptr;
};

namespace {

// Ribbon tabs in their order, each with its groups in order. The first group of a tab holds
// large buttons, the others small ones.
struct RibbonTab
{
    // Serves as title and as key: the tab field of the actions, kStartTab and the "Ações" literals
    // in buildRibbon are compared with it. Renaming a tab means changing all of them together.
    const char *caption;
    // The position decides the button size as well as the order, so moving another group to the
    // front makes its buttons large and those of the former first group small.
    std::vector<const char *> groups;
    // Used for the actions of the tab, not for the tab itself: buildActions gives this icon to
    // each action placed there.
    QStyle::StandardPixmap icon;
};

// The position in this list is the tab's number everywhere else: the index in the tab widget, the
// index in m_images and the ImageIndex property of the actions. Counting from 0, "Ações" is 0,
// "Processos" is 6 and "Sobre" is 11. Inserting a tab renumbers those after it, so nothing should
// store these numbers beyond a run.
const std::vector<RibbonTab> &ribbonTabs()
{
    static const std::vector<RibbonTab> tabs = {
        {"Ações", {"Ações"}, QStyle::SP_DialogApplyButton},
        {"Cadastros", {"Básico"}, QStyle::SP_FileDialogDetailedView},
        {"Pré Cadastros", {"Pré Cadastros - Cadastro", "Expresso"}, QStyle::SP_FileDialogListView},
        {"Tributos - Movimentos", {"Pré Cadastros - Tributos", "Pré Cadastros - Movimento"},
         QStyle::SP_FileDialogContentsView},
        {"Relatórios", {"Administrativos", "Básicos", "Marketing"}, QStyle::SP_FileIcon},
        {"Movimento Financeiro", {"Movimentação", "Financeiro", "Pré-Movimentação"},
         QStyle::SP_DriveHDIcon},
        {"Processos", {"Estoque", "Integração Bancária", "CRM", "Nota Fiscal Eletronica"},
         QStyle::SP_BrowserReload},
        {"Utilitários", {"", "Atualização da Versão"}, QStyle::SP_ComputerIcon},
        {"Segurança", {"Acesso", "Análise"}, QStyle::SP_VistaShield},
        {"Configurações", {"Configurações Locais", "Banco de Dados"}, QStyle::SP_FileDialogInfoView},
        {"Balcão PDV", {"Consultas"}, QStyle::SP_DialogYesButton},
        {"Sobre", {"Sobre"}, QStyle::SP_MessageBoxInformation},
    };
    return tabs;
}

// The ribbon opens on this tab.
const char *const kStartTab = "Processos";

// Actions shown in the "Ações" tab besides their own place.
const char *const kActionsTabItems[] = {"ac_sairdosistema", "ac_seg_trocauser",
                                        "ac_ac_selecionarempresa"};

} // namespace

// The table is built at the first call and then shared by reference. The handlers connected in
// buildActions keep references to its rows, so it must stay static and unchanged; returning a copy
// would leave them dangling. The order of the rows is the order of the buttons within a group: in
// "Acesso" the buttons run profile, user, accesses, change of user, while the log row between them
// goes to "Análise".
const std::vector<TfPrincipal::RibbonAction> &TfPrincipal::ribbonActions()
{
    using P = TfPrincipal;
    // Short names for the kinds used most, to keep the rows narrow. ModalKept and Notice are
    // written out in the few rows that need them.
    const Opens Pg = Opens::Page, Md = Opens::Modal, Cm = Opens::Command, No = Opens::Nothing;
    // clang-format off
    static const std::vector<RibbonAction> actions = {
        // Cadastro
        {"ac_cliente", "Cliente", "Cadastro", "Cadastros", "Básico", Pg, "TfCadClienteDizimista"},
        {"ac_cad_fornecedor", "Fornecedor", "Cadastro", "Cadastros", "Básico", Pg, "TfCadFornecedor"},
        {"ac_cad_produto", "Produto", "Cadastro", "Cadastros", "Básico", Pg, "TfCadProduto"},
        {"ac_cad_vendedor", "Vendedor", "Cadastro", "Cadastros", "Básico", Pg, "TfCadVendedor"},
        {"ac_cad_transportadora", "Transportadora", "Cadastro", "Cadastros", "Básico", Pg,
         "TfCadTransportadora"},
        {"ac_cad_chequepreexterno", "Cheque Cliente", "Cadastro", "Cadastros", "Básico", Pg,
         "TfCadCheque_Externo"},
        {"ac_empcobranca", "Empresa Cobrança", "Cadastro", "Cadastros", "Básico", Md,
         "TfCadEmpresaCobranca"},
        // Segurança
        {"ac_seg_perfil", "Cadastrar Perfil do Usuário", "Segurança", "Segurança", "Acesso", Pg,
         "TfCadPerfil"},
        {"ac_seg_usuario", "Cadastrar Usuário", "Segurança", "Segurança", "Acesso", Pg,
         "TfCadUsuarios"},
        {"ac_seg_log", "Log do Sistema", "Segurança", "Segurança", "Análise", Pg, "TfLog"},
        {"ac_seg_acessos", "Acessos do Usuário", "Segurança", "Segurança", "Acesso", Pg,
         "TfCadAcessos"},
        {"ac_seg_trocauser", "Trocar de Usuário", "Segurança", "Segurança", "Acesso", Cm, "",
         &P::ac_seg_trocauserExecute},
        // Pré Cadastro
        {"ac_pcad_municipio", "Municipio", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCadMunicipio"},
        {"ac_pcad_clientetipo", "Tipo do Cliente", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCadClienteTipo"},
        {"ac_pcad_fornecedortipo", "Tipo do Fornecedor", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCadFornecedorTipo"},
        {"ac_pcad_produtosetor", "Setor do Produto", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCadProdutoSetor"},
        {"ac_pcad_unidademedida", "Unidade de Medida", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCadUnidadeMedida"},
        {"ac_pcad_ecf", "Cadastrar ECF", "Pré Cadastro", "Tributos - Movimentos",
         "Pré Cadastros - Tributos", Pg, "TfCadECF"},
        {"ac_pcad_formapagto", "Formas de Pagamento", "Pré Cadastro", "Tributos - Movimentos",
         "Pré Cadastros - Movimento", Pg, "TfCadFormaPagamento"},
        {"ac_pcad_tipopagamento", "Tipo de Pagamentos", "Pré Cadastro", "Tributos - Movimentos",
         "Pré Cadastros - Movimento", Pg, "TfCadTipoPagamento"},
        {"ac_pcad_banco", "Bancos", "Pré Cadastro", "Tributos - Movimentos",
         "Pré Cadastros - Movimento", Pg, "TfCadBanco"},
        {"ac_pcad_tipodocumento", "Tipo de Documento", "Pré Cadastro", "Tributos - Movimentos",
         "Pré Cadastros - Movimento", Pg, "TfCadTipoDocumento"},
        {"ac_cad_empresa", "Empresa", "Pré Cadastro", "Pré Cadastros", "Pré Cadastros - Cadastro",
         Pg, "TfCadEmpresa", nullptr, "", nullptr, &P::empresaDoCadastro},
        {"ac_pcad_produtomarca", "Marca do Produto", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCadProduto_Marca"},
        {"ac_pcad_planoconta", "Plano de Contas", "Pré Cadastro", "Tributos - Movimentos",
         "Pré Cadastros - Movimento", Pg, "TfCadPlano_Conta"},
        {"ac_pcad_seqNFe", "Seqüência NFe", "Pré Cadastro", "Tributos - Movimentos",
         "Pré Cadastros - Tributos", Pg, "TfCadSequencialNFe"},
        {"ac_pcad_regiaovend", "Região do Vendedor(a)", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCadVendedor_Regiao"},
        {"ac_praca_faturamento", "Praça Faturamento", "Pré Cadastro", "Tributos - Movimentos",
         "Pré Cadastros - Movimento", Pg, "TfPracaFaturamento"},
        {"ac_pcad_canalcontato", "Canal de Contato", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCad_CRM_Canal_Contato"},
        {"ac_empresas_sms", "Empresas SMS", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCadEmpresas_SMS"},
        {"ac_cadprodexpresso", "Cadastrar Produto Expresso", "Pré Cadastro", "Pré Cadastros",
         "Expresso", Md, "TfProduto_Inserir_Varios"},
        {"ac_pre_tipoProd", "Tipo de Produto", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCadTipoProduto"},
        {"ac_estacaoano", "Período / Estação Produto", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCadProdutoEstacao"},
        {"ac_grupoformapagto", "Grupo Forma Pagamento", "Pré Cadastro", "Tributos - Movimentos",
         "Pré Cadastros - Movimento", Pg, "TfCadFormaPagamento_Grupo"},
        {"ac_pre_pais", "Pais", "Pré Cadastro", "Pré Cadastros", "Pré Cadastros - Cadastro", Pg,
         "TfFormPais"},
        {"ac_pre_colaboradores", "Colaboradores", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCadColaboradores"},
        {"ac_cad_sat", "Cadastrar SAT", "Pré Cadastro", "Tributos - Movimentos",
         "Pré Cadastros - Tributos", Pg, "TfCadSat"},
        {"ac_pre_prodAcomp", "Produto Acompanhamentos", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCadProduto_Acomp"},
        {"ac_Pre_Desconto", "Desconto VIP", "Pré Cadastro", "Tributos - Movimentos",
         "Pré Cadastros - Movimento", Pg, "TfCadDesconto_VIP"},
        {"ac_tipocobranca", "Tipo Cobrança", "Pré Cadastro", "Tributos - Movimentos",
         "Pré Cadastros - Movimento", Md, "TfCadTipoCobranca"},
        {"ac_pre_fidelidade", "Programa Fidelidade", "Pré Cadastro", "Tributos - Movimentos",
         "Pré Cadastros - Movimento", Pg, "TfrmCadFidelidade"},
        {"ac_pre_estoquedia", "Tipo Lancto Estoque Diário", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCadTipoEstoqueDia"},
        {"ac_pre_centrocusto", "Centro de Custo", "Pré Cadastro", "Tributos - Movimentos",
         "Pré Cadastros - Movimento", Pg, "TfCadCentroCusto"},
        {"ac_pre_endestoque", "Endereço Estoque", "Pré Cadastro", "Pré Cadastros",
         "Pré Cadastros - Cadastro", Pg, "TfCadEnderecoEstoque"},
        // Pré Cadastro - Tributos
        {"ac_pcad_icms", "ICMS", "Pré Cadastro - Tributos", "Tributos - Movimentos",
         "Pré Cadastros - Tributos", Pg, "TfCadICMS"},
        {"ac_pcad_cfop", "CFOP", "Pré Cadastro - Tributos", "Tributos - Movimentos",
         "Pré Cadastros - Tributos", Pg, "TfCadCFOP"},
        {"ac_pcad_produto_ncm_sh", "NCM/SH do Produto", "Pré Cadastro - Tributos",
         "Tributos - Movimentos", "Pré Cadastros - Tributos", Pg, "TfCadProduto_NCM_SH"},
        {"ac_tributosncmmva", "Tributos NCM MVA", "Pré Cadastro - Tributos",
         "Tributos - Movimentos", "Pré Cadastros - Tributos", Pg, "TfCad_Tributos_NCM_Estados"},
        {"ac_pre_aliquotas", "Alíquotas Internas e Interestadual", "Pré Cadastro - Tributos",
         "Tributos - Movimentos", "Pré Cadastros - Tributos", Pg, "TfCadTribDifalUF"},
        {"ac_pre_aFCP", "Alíquota FCP", "Pré Cadastro - Tributos", "Tributos - Movimentos",
         "Pré Cadastros - Tributos", Pg, "TfCadAliquotaFCP_NCM"},
        // Movimento
        {"ac_mov_nfentrada", "Nota de Entrada", "Movimento", "Movimento Financeiro",
         "Movimentação", Pg, "TfNotaFiscal", &P::notaEntrada},
        {"ac_mov_nfsaida", "Nota de Saida", "Movimento", "Movimento Financeiro", "Movimentação",
         Pg, "TfNotaFiscal", &P::notaSaida},
        {"ac_mov_cupom", "Venda Administrativa (Cliente)", "Movimento", "Movimento Financeiro",
         "Movimentação", Pg, "TfNFCupom", &P::cupomVenda},
        {"ac_mov_trocas", "Trocas / Devoluções", "Movimento", "Movimento Financeiro",
         "Movimentação", Pg, "TfNFCupom", &P::cupomTroca},
        {"ac_mov_consignadovendedor", "Consignado Vendedor", "Movimento", "Movimento Financeiro",
         "Movimentação", Pg, "TfConsignadoVendedor"},
        {"ac_pcad_contasbancarias", "Contas Bancárias", "Movimento", "Movimento Financeiro",
         "Pré-Movimentação", Pg, "TfCadBancoContas"},
        {"ac_mov_lancamentosareceber", "Contas à Receber", "Movimento", "Movimento Financeiro",
         "Financeiro", Pg, "TfLancamentosAReceber"},
        {"ac_mov_lancamentosapagar", "Contas à Pagar", "Movimento", "Movimento Financeiro",
         "Financeiro", Pg, "TfLancamentosAPagar"},
        {"ac_mov_orcamento", "Orçamento Cliente", "Movimento", "Movimento Financeiro",
         "Movimentação", Pg, "TfOrcamento"},
        {"ac_mov_caixa_tesouraria", "Caixa - Tesouraria", "Movimento", "Movimento Financeiro",
         "Financeiro", Pg, "TfCaixa"},
        {"ac_mov_ordemservico", "Ordem de Serviço", "Movimento", "Movimento Financeiro",
         "Movimentação", Pg, "TfCadOrdemServico"},
        {"ac_mov_talaocheque", "Talão de Cheque Empresa", "Movimento", "Movimento Financeiro",
         "Pré-Movimentação", Pg, "TfCadTalaoCheque"},
        {"ac_chext_depant", "Controle Cheque Cliente", "Movimento", "Movimento Financeiro",
         "Financeiro", Pg, "TfControleChequeExterno"},
        {"ac_pedido_compras", "Pedido Compras", "Movimento", "Movimento Financeiro",
         "Movimentação", Pg, "TfPedidoFornecedor"},
        {"ac_controletitulos", "Controle Títulos Bancários", "Movimento", "Movimento Financeiro",
         "Financeiro", Pg, "TfControleTituloBancarios"},
        {"ac_cobrcontasareceber", "Cobrança - Contas à Receber", "Movimento",
         "Movimento Financeiro", "Financeiro", Md, "TfLancamentos_Cobranca"},
        {"ac_cadRequisicao", "Requisição de Material", "Movimento", "Movimento Financeiro",
         "Movimentação", Pg, "TfrmCadRequisicao"},
        {"ac_mov_caixa_pdv", "Caixa - PDV", "Movimento", "Movimento Financeiro", "Movimentação",
         Opens::Notice, "", nullptr, "Modulo em Construção..."},
        {"ac_mov_pedidofornecedor", "Pedido Fornecedor", "Movimento", "Movimento Financeiro",
         "Movimentação", Opens::Notice, "", nullptr, "ATENÇÃO --- Modulo a ser desenvolvido."},
        {"ac_mov_lancamentosareceber_ant", "Antecipar Contas à Receber", "Movimento",
         "Movimento Financeiro", "Financeiro", No},
        // Processos
        {"ac_proc_ajustaestoque", "Ajuste de Estoque", "Processos", "Processos", "Estoque", Pg,
         "TfAjustaEstoque"},
        {"ac_proc_balanco", "Balanço", "Processos", "Processos", "Estoque", Pg, "TfBalanco"},
        {"ac_proc_geraretiquetas", "Gerar Etiquetas", "Processos", "Processos", "Estoque", Pg,
         "TfGerarEtiquetaLaserComCodigo"},
        {"ac_promovenda", "Promoção Venda", "Processos", "Processos", "Estoque", Pg,
         "TfCadPromocoes"},
        {"ac_proc_inventario", "Inventário", "Processos", "Processos", "Estoque", Pg,
         "TfCadInventario"},
        {"ac_proc_sms", "SMS em massa", "Processos", "Processos", "CRM", Md, "TfSMSMassa"},
        {"ac_proc_emailsmassa", "E-mail's em massa", "Processos", "Processos", "CRM", Md,
         "TfEmailMassa"},
        {"ac_processos_expedicao", "Realocar Endereço Estoque", "Processos", "Processos",
         "Estoque", Md, "TfrmRealocarEndereco"},
        {"ac_fechar_expedicao", "Fechar Expedição", "Processos", "Processos", "Estoque", Md,
         "TfrmFecharExpedicao"},
        {"ac_baixa_estoque", "Baixar Estoque Manual", "Processos", "Processos", "Estoque", Md,
         "TfBaixaEstoque", nullptr, "", &P::prepareStockDialog},
        {"ac_proc_entrada", "Entrada Estoque Manual", "Processos", "Processos", "Estoque", Md,
         "TfEntradaEstoque", nullptr, "", &P::prepareStockDialog},
        {"ac_con_banco", "Conciliação Bancária", "Processos", "Processos", "Integração Bancária",
         Md, "TfConsultaLanctoAConciliar"},
        {"ac_proc_inutilizar", "Inutilizar Faixa de NF-e", "Processos", "Processos",
         "Nota Fiscal Eletronica", Md, "TfrmInutilizarNFe"},
        {"ac_proc_baixarromaneio", "Baixar Estoque Romaneio", "Processos", "Processos",
         "Estoque", Md, "TfrmConsProdutoRomaneio"},
        {"ac_proc_santander", "Retorno de Cobrança", "Processos", "Processos",
         "Integração Bancária", Md, "TfrmRetornoCobranca", nullptr, "Modulo em construção..."},
        {"ac_proc_bancobrasil", "Remessa de Cobrança", "Processos", "Processos",
         "Integração Bancária", Opens::ModalKept, "TfConsultaLanctoReceber", nullptr,
         "Modulo em construção..."},
        // Relatorios
        {"ac_rel_NotasEntrada", "Notas de Entrada", "Relatorios", "Relatórios", "Básicos", Pg,
         "TfParamRelNotasEntrada", &P::notaEntrada},
        {"ac_rel_NotasSaida", "Notas de Saída", "Relatorios", "Relatórios", "Básicos", Pg,
         "TfParamRelNotasEntrada", &P::notaSaida},
        {"ac_rel_Sugestao", "Sugestão de Compras", "Relatorios", "Relatórios", "Administrativos",
         Pg, "TfParamRelSusgestaoCompra"},
        {"ac_pedido_compra", "Pedidos Compra", "Relatorios", "Relatórios", "Administrativos", Pg,
         "TfParamRelPedidoCompra"},
        {"ac_rel_sms", "SMS", "Relatorios", "Relatórios", "Marketing", Pg, "TfParamRelSMS"},
        {"ac_rel_os", "Ordem de Serviço", "Relatorios", "Relatórios", "Básicos", Pg,
         "TfParamRelOrdemServico"},
        {"ac_rel_mkt_aniversario", "Aniversáriantes - Mala Direta", "Relatorios", "Relatórios",
         "Marketing", Md, "TfParamRelAniversariantes"},
        {"ac_rel_adm_analiticocreditodebito", "Analítico - Créditos/Débitos", "Relatorios",
         "Relatórios", "Administrativos", Md, "TfParamRelAnaliticoCreditoDebito"},
        {"ac_rel_adm_vendas", "Análise para Compras", "Relatorios", "Relatórios",
         "Administrativos", Md, "TfParamRelVendasAdm"},
        {"ac_rel_basicos_produtos", "Produtos", "Relatorios", "Relatórios", "Básicos", Md,
         "TfParamRelProdutos"},
        {"ac_rel_basicos_vendas", "Vendas Cliente", "Relatorios", "Relatórios", "Básicos", Md,
         "TfParamRelCupomVenda"},
        {"ac_rel_basicos_lancamentosreceber", "Contas à Receber", "Relatorios", "Relatórios",
         "Básicos", Md, "TfParamRelLancamentosAReceber"},
        {"ac_rel_basicos_clientes", "Clientes", "Relatorios", "Relatórios", "Básicos", Md,
         "TfParamRelClientes"},
        {"ac_rel_basico_comissao", "Comissões", "Relatorios", "Relatórios", "Básicos", Md,
         "TfParamRelComissoes"},
        {"ac_rel_basicos_lancamentospagar", "Contas à Pagar", "Relatorios", "Relatórios",
         "Básicos", Md, "TfParamRelLancamentosAPagar"},
        {"ac_rel_basicos_chequeexterno", "Cheques Cliente", "Relatorios", "Relatórios", "Básicos",
         Md, "TfParamRelCheque_Externo"},
        {"ac_rel_basico_orcamentos", "Orçamentos Cliente", "Relatorios", "Relatórios", "Básicos",
         Md, "TfParamRelOrcamentoVenda"},
        {"ac_rel_basico_caixa", "Caixa Tesouraria", "Relatorios", "Relatórios", "Básicos", Md,
         "TfParamRelCaixaTesouraria"},
        {"ac_rel_adm_planocontas", "Plano de Contas - Adm", "Relatorios", "Relatórios",
         "Administrativos", Md, "TfParamRelPlanoContasAdmin"},
        {"ac_rel_adm_lancamentospagar", "Contas à Pagar - Adm", "Relatorios", "Relatórios",
         "Administrativos", Md, "TfParamRelComprasAdm"},
        {"ac_Rel_EstoqueDia", "Estoque Diário", "Relatorios", "Relatórios", "Administrativos", Md,
         "TfParamRelEstoque"},
        {"ac_rel_consigcli", "Consignado Cliente", "Relatorios", "Relatórios", "Básicos", Md,
         "TfParamRelConsignadoCliente"},
        {"ac_rel_cobranca", "Cobrança", "Relatorios", "Relatórios", "Administrativos", Md,
         "TfParamRelCobranca", nullptr, "Relatório em construção..."},
        {"ac_rel_adm_lancamentosreceber", "Contas à Receber - Adm", "Relatorios", "Relatórios",
         "Administrativos", No},
        // Configurações
        {"ac_config_parametros_locais", "Parâmetros Locais", "Configurações", "Configurações",
         "Configurações Locais", Pg, "TfConfiguracoesLocais"},
        {"ac_config_paramgerais", "Parâmetros Gerais", "Configurações", "Configurações",
         "Configurações Locais", Pg, "TfConfiguracoesGerais"},
        {"ac_config_empresa", "Empresa", "Configurações", "Configurações",
         "Configurações Locais", Pg, "TfCadEmpresa"},
        {"ac_conf_app", "Configurações do APP", "Configurações", "Configurações",
         "Configurações Locais", Pg, "TfrmCadConfigApp"},
        {"ac_util_configimptermica", "Configura Imp. Térmica - Daruma", "Configurações",
         "Configurações", "Configurações Locais", Md, "TfConfigurarImpDR700"},
        {"ac_util_impautentica", "Configurar Imp. Autenticação", "Configurações", "Configurações",
         "Configurações Locais", Md, "TfConfigMP20"},
        {"ac_util_cabecalhotermica", "Configura Cabeçalho Térmica", "Configurações",
         "Configurações", "Configurações Locais", Md, "TFCabecalhoImpressoraTermica"},
        {"ac_confemail", "Configurações de Envio de E-mail", "Configurações", "Configurações",
         "Configurações Locais", Md, "TfConfigEmail"},
        {"ac_updateIBPT", "Atualizar Tabela IBPT (De olho no Imposto)", "Configurações",
         "Configurações", "Configurações Locais", Md, "TfAtualizaImpostoIBPT"},
        {"ac_restruturardb", "Alterar Estrutura DB.", "Configurações", "Configurações",
         "Banco de Dados", Cm, "", &P::ac_restruturardbExecute},
        {"ac_setgenerator", "Atualizar Sequencial DB", "Configurações", "Configurações",
         "Banco de Dados", Cm, "", &P::ac_setgeneratorExecute},
        // Waits for the client module's initial-stock service.
        {"ac_gerar_estoque", "Gerar Estoque Inicial Empresa", "Configurações", "Configurações",
         "Banco de Dados", No},
        // Utilitarios
        {"ac_util_calendario", "Calendário", "Utilitarios", "Utilitários", "", Pg,
         "TfCalendario"},
        {"ac_upload", "Korva - Atualização do Software", "Utilitarios", "Utilitários",
         "Atualização da Versão", Md, "TfrmUpdate", nullptr, "", &P::prepareUpdate},
        {"ac_util_calculadora", "Calculara Windows", "Utilitarios", "Utilitários", "", Cm, "",
         &P::ac_util_calculadoraExecute},
        {"ac_util_acessoremoto", "Acesso Remoto", "Utilitarios", "Utilitários", "", Cm, "",
         &P::ac_util_acessoremotoExecute},
        {"ac_util_backup", "Backup", "Utilitarios", "Utilitários", "", Opens::Notice, "", nullptr,
         "Backup - Modulo em Construção..."},
        // Ações
        {"ac_sairdosistema", "Sair do Sistema", "Ações", "", "", Cm, "",
         &P::ac_sairdosistemaExecute},
        {"ac_ac_selecionarempresa", "Selecionar Empresa", "Ações", "", "", Cm, "",
         &P::ac_ac_selecionarempresaExecute},
        // Sobre
        {"ac_sob_sistema", "Sobre o Sistema", "Sobre", "Sobre", "Sobre", Md, "TfSobreSistema"},
        // Balcão PDV
        {"ac_cexpr_produtovenda", "Consulta Produto Venda", "Balcão PDV", "Balcão PDV",
         "Consultas", Pg, "TfConsultaProduto"},
        {"ac_vendabalcao", "Venda Balcão", "Balcão PDV", "Balcão PDV", "Consultas", Pg,
         "TfNFCupom", &P::vendaBalcao},
    };
    // clang-format on
    return actions;
}

namespace {

// Turns a tab caption into its position by a linear search. A caption that is not in the list
// gives 0, the "Ações" tab, with no error, so a misspelt tab in a row shows up as a button in the
// wrong place.
int tabIndex(const char *tab)
{
    const auto &tabs = ribbonTabs();
    for (size_t i = 0; i < tabs.size(); ++i) {
        // Compares the text and not the pointers, since equal literals need not share one address.
        if (qstrcmp(tabs[i].caption, tab) == 0)
            return int(i);
    }
    return 0;
}

} // namespace

// Creates one QAction for each row of the table. It has to run before buildRibbon and before the
// enabling methods, which look these actions up by name.
void TfPrincipal::buildActions()
{
    // The icons go in first, in tab order, because the loop below reads m_images by tab number.
    // This relies on m_images being empty on entry; icons already there would shift each index.
    for (const RibbonTab &tab : ribbonTabs())
        m_images.push_back(style()->standardIcon(tab.icon));
    for (const RibbonAction &a : ribbonActions()) {
        // Parented to the main window, which deletes it; the tool buttons and the Acoes list only
        // refer to it.
        auto *action = new QAction(QString::fromUtf8(a.caption), this);
        action->setObjectName(QString::fromLatin1(a.name));
        // A row without a tab takes image 0, the icon of "Ações", which is also the tab its button
        // is shown in.
        const int image = *a.tab ? tabIndex(a.tab) : 0;
        action->setIcon(m_images[size_t(image)]);
        action->setStatusTip(QString::fromUtf8(a.caption));
        action->setProperty("Category", QString::fromUtf8(a.category));
        // Kept on the action so that execute can hand the same image number to NovaPagina for the
        // page it opens. An action of "Processos" carries 6.
        action->setProperty("ImageIndex", image);
        // The handler holds a reference to the row itself and passes it to execute, so no lookup
        // from action back to row is needed. The row outlives the handler because the table is
        // static.
        Handlers::connect(action, &QAction::triggered, this, [this, &a] { execute(a); });
        Acoes << action;
    }
}

// Works in two passes: first the tabs with their empty groups, then the buttons. The second pass
// can then follow the order of the action table, which jumps between tabs.
void TfPrincipal::buildRibbon()
{
    const auto &tabs = ribbonTabs();
    // Mirrors ribbonTabs: groupRows[t][g] is the button layout of group g in tab t. For example,
    // groupRows[5][1] is "Financeiro" in "Movimento Financeiro".
    std::vector<std::vector<QHBoxLayout *>> groupRows(tabs.size());
    for (size_t t = 0; t < tabs.size(); ++t) {
        auto *page = new QWidget(RibbonMenu);
        page->setObjectName(QStringLiteral("RibbonTab%1").arg(t));
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(4, 2, 4, 2);
        for (size_t g = 0; g < tabs[t].groups.size(); ++g) {
            auto *group = new QGroupBox(QString::fromUtf8(tabs[t].groups[g]), page);
            // The name carries both positions, tab first: "Estoque" in "Processos" is
            // RibbonGrupo6_0. It changes when tabs or groups are reordered.
            group->setObjectName(QStringLiteral("RibbonGrupo%1_%2").arg(t).arg(g));
            group->setFlat(true);
            auto *buttons = new QHBoxLayout(group);
            buttons->setContentsMargins(2, 2, 2, 2);
            buttons->setSpacing(1);
            buttons->setAlignment(Qt::AlignLeft);
            row->addWidget(group);
            groupRows[t].push_back(buttons);
        }
        // Takes up the spare width, so the groups stay together at the left instead of spreading
        // over the page.
        row->addStretch();
        RibbonMenu->addTab(page, QString::fromUtf8(tabs[t].caption));
    }
    // Adds one more button for an action; the action itself is not moved or copied, so it can be
    // placed more than once. With tab "Utilitários" and group "Atualização da Versão", t is 7 and
    // g is 1, which gives a small button.
    auto place = [&](QAction *action, const char *tab, const char *group) {
        const int t = tabIndex(tab);
        const auto &groups = tabs[size_t(t)].groups;
        size_t g = 0;
        // Stops at the first match, or with g equal to the number of groups when there is none.
        while (g < groups.size() && qstrcmp(groups[g], group) != 0)
            ++g;
        // An unknown group falls back to the first one; without this the index into groupRows
        // below would be out of range.
        if (g == groups.size())
            g = 0;
        auto *button = new QToolButton;
        // The button takes its text, icon and enabled state from the action and follows later
        // changes. This is why the enabling methods only touch the actions, and both buttons of
        // ac_seg_trocauser go grey together.
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        // Depends on the position alone, so an action that fell back to the first group gets a
        // large button too.
        const bool large = g == 0;
        button->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
        button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon
                                         : Qt::ToolButtonTextBesideIcon);
        // The button was created without a parent; adding it to the layout makes the group box its
        // parent and owner.
        groupRows[size_t(t)][g]->addWidget(button);
    };
    // These come from their own list because two of them have no tab in the table, and this is
    // their only button. ac_seg_trocauser also has its row in "Segurança", so the next loop gives
    // it a second one.
    for (const char *name : kActionsTabItems)
        place(action(QString::fromLatin1(name)), "Ações", "Ações");
    for (const RibbonAction &a : ribbonActions()) {
        // Rows with an empty tab are skipped here; tabIndex would otherwise turn the empty text
        // into 0 and add them to "Ações" a second time.
        if (*a.tab)
            place(action(QString::fromLatin1(a.name)), a.tab, a.group);
    }
    // The number from tabIndex fits the widget because the pages were added in the order of
    // ribbonTabs.
    RibbonMenu->setCurrentIndex(tabIndex(kStartTab));
}

// Answers whether the program can carry out the action at all. It looks only at the kind of the
// row and the registry, not at the permissions of the user.
bool TfPrincipal::isAvailable(const RibbonAction &a) const
{
    switch (a.opens) {
    case Opens::Page:
    case Opens::Modal:
    case Opens::ModalKept:
        // The same lookup that openModal repeats when the window is opened, so registering a
        // screen is enough to make its rows available.
        return ScreenRegistry::find(QString::fromLatin1(a.screen)) != nullptr;
    case Opens::Command:
    case Opens::Notice:
        return true;
    // Rows of this kind stay visible in the ribbon, but disabled. To bring one to life, change its
    // kind and give it a screen or a command.
    case Opens::Nothing:
        return false;
    }
    // Reached only with a value outside the enumeration. The switch has no default on purpose of
    // this line: a compiler that checks enum switches can then point out a kind added later and
    // not handled.
    return false;
}

// Sets the state in both directions, so it overwrites what was there before: an action that
// something else had disabled comes back on if it is available. Any restriction therefore has to
// be applied after this call.
void TfPrincipal::enableAvailableActions()
{
    for (const RibbonAction &a : ribbonActions())
        action(QString::fromLatin1(a.name))->setEnabled(isAvailable(a));
}

// Only ever switches actions off. It can follow code that sets the states for other reasons,
// because an action disabled there stays disabled.
void TfPrincipal::disableUnavailableActions()
{
    for (const RibbonAction &a : ribbonActions()) {
        if (!isAvailable(a))
            action(QString::fromLatin1(a.name))->setEnabled(false);
    }
}

// The single path for running an action: check that it is enabled, show the notice, then act by
// kind. The work of a kind starts only after the notice call has returned.
void TfPrincipal::execute(const RibbonAction &a)
{
    // A disabled action never runs, whatever triggers it.
    QAction *self = action(QString::fromLatin1(a.name));
    // The lookup may find no action, hence the null check before the state is read.
    if (!self || !self->isEnabled())
        return;
    // Tests for a non-empty text. For ac_proc_santander the notice comes first and the window
    // still opens; for ac_util_backup it is all that happens.
    if (*a.notice)
        Messages::information(QString::fromUtf8(a.notice));
    switch (a.opens) {
    case Opens::Page:
        // Has to come before the page is created, so that the values it sets are already in place.
        // ac_mov_nfentrada and ac_mov_nfsaida open the same TfNotaFiscal and differ only in what
        // this step stores.
        if (a.run)
            (this->*a.run)();
        // The page gets the tab's image number and the name of the action besides the screen
        // class, so two actions that share a screen still pass different names.
        NovaPagina(QString::fromLatin1(a.screen), self->property("ImageIndex").toInt(),
                   QString::fromLatin1(a.name));
        // Runs when NovaPagina returns, which for a page need not mean that the user has finished
        // with it.
        if (a.after)
            (this->*a.after)();
        break;
    case Opens::Modal:
    case Opens::ModalKept:
        if (a.run)
            (this->*a.run)();
        openModal(a);
        break;
    // Calls run without testing it, so each Command row must supply one; the table has no default
    // that would do.
    case Opens::Command:
        (this->*a.run)();
        break;
    // Nothing is left to do: the notice, if the row has one, was shown above.
    case Opens::Notice:
    case Opens::Nothing:
        break;
    }
}

// Creates the screen, prepares it, and runs it modally. The order matters: prepare needs the
// created widget, and what it sets must be there before the window shows.
void TfPrincipal::openModal(const RibbonAction &a)
{
    const ScreenRegistry::Entry *entry = ScreenRegistry::find(QString::fromLatin1(a.screen));
    if (!entry)
        return;
    // Each call creates a new screen with the main window passed in; no earlier instance is
    // reused, so values typed the last time are not carried over by this method.
    QWidget *screen = entry->create(this);
    if (a.prepare)
        (this->*a.prepare)(screen);
    // Gives nullptr when the registered screen is not a QDialog. Such a screen can still open as a
    // page, but its row must then say Page.
    auto *dialog = qobject_cast<QDialog *>(screen);
    if (!dialog) {
        // Only dialogs open this way; anything else is a wrongly registered screen.
        delete screen;
        // The exception leaves through execute into the handler set up in buildActions. The screen
        // is deleted before this, since nothing would hold it afterwards.
        throw Error(QStringLiteral("A tela %1 não é uma janela de diálogo.").arg(a.screen));
    }
    // Decided before the unique_ptr below takes the dialog, which would otherwise delete it on
    // return. ac_proc_bancobrasil is the one row of this kind.
    if (a.opens == Opens::ModalKept) {
        // It lives, owned by the main window, until the main window goes.
        ModalRunner::exec(dialog);
        return;
    }
    // Frees the dialog when the modal run ends, also when it ends by an exception. Deleting it
    // detaches it from its parent, so the main window does not delete it again. A screen opened
    // this way must not delete itself on closing.
    std::unique_ptr<QDialog> owned(dialog);
    ModalRunner::exec(dialog);
}

// --- steps and commands of the actions ------------------------------------------------------

void TfPrincipal::notaEntrada()
{
    // Shared by the invoice screen and by the report TfParamRelNotasEntrada. The value stays set
    // after the screen is opened, until another of these steps changes it.
    vTipoNotaFiscalEouS = QStringLiteral("Entrada");
}

void TfPrincipal::notaSaida()
{
    // Written without the accent, unlike the caption "Notas de Saída"; code that compares the
    // value needs this exact spelling.
    vTipoNotaFiscalEouS = QStringLiteral("Saida");
}

void TfPrincipal::cupomVenda()
{
    // The three coupon steps open the same screen, and the pair of values tells them apart: C with
    // false here, T with false for exchanges, C with true for the counter sale.
    vTipoCupomCouT = QStringLiteral("C");
    DMClient->bVisao_Comercial = false;
}

void TfPrincipal::cupomTroca()
{
    vTipoCupomCouT = QStringLiteral("T");
    // Set even though an exchange differs by its type already: the flag keeps its value between
    // openings, and a counter sale before this would have left it true.
    DMClient->bVisao_Comercial = false;
}

void TfPrincipal::vendaBalcao()
{
    vTipoCupomCouT = QStringLiteral("C");
    // The only step that turns this on, and the only difference from cupomVenda.
    DMClient->bVisao_Comercial = true;
}

void TfPrincipal::empresaDoCadastro()
{
    // The company registry's current row becomes the selected company: with a modal window
    // the row the user left it on, with a page the row it opened on.
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    // A dataset that is already open is left as it is, because its current row is the one wanted;
    // one that is closed is opened first so that there is a row to read.
    if (!empresa->active())
        empresa->open();
    // Must come before the close below, since a closed dataset has no current row to take the
    // company from.
    selecionaEmpresaAtual(empresa);
    empresa->close();
}

void TfPrincipal::prepareUpdate(QWidget *screen)
{
    // Passed as a property, so this code needs no header of the screen's class. The price is that
    // the name is checked only at run time: with a different spelling Qt would just add a new
    // dynamic property and the screen would not see the value.
    screen->setProperty("sCNPLCliente_KORVA", sCNPJEmpresaSelecionada);
}

void TfPrincipal::prepareStockDialog(QWidget *screen)
{
    // Used for both manual stock windows, TfBaixaEstoque and TfEntradaEstoque, so the property
    // name has to be the same in the two.
    screen->setProperty("bFecharTelaAoGravar", false);
}

void TfPrincipal::ac_sairdosistemaExecute()
{
    // Goes through the normal closing of the window, so a close event handler can still refuse; it
    // does not end the application directly.
    close();
}

void TfPrincipal::ac_seg_trocauserExecute()
{
    // The pages are closed before the user changes. When FecharPaginas returns false, the present
    // user stays logged in and the login is not shown.
    if (!FecharPaginas())
        return;
    Login_Logout();
}

void TfPrincipal::ac_ac_selecionarempresaExecute()
{
    Messages::bringApplicationToFront();
    SelecionarEmpresas();
}

void TfPrincipal::ac_restruturardbExecute()
{
    // The upgrade function is handed over as a pointer and not called here; runUpgradeStep also
    // receives the text for the wait and the one for success.
    runUpgradeStep(QStringLiteral("Aguarde... Reestruturando Banco de Dados."),
                   &ReestruturarBancoDeDados, QStringLiteral("Estrutura alterada com sucesso."));
}

void TfPrincipal::ac_setgeneratorExecute()
{
    // Goes through the same runner as the restructuring, with AjustarGenerators as the work, so a
    // change to runUpgradeStep affects both commands.
    runUpgradeStep(QStringLiteral("Aguarde... Atualizar Sequencial Banco de Dados."),
                   &AjustarGenerators,
                   QStringLiteral("Estrutura de \"Sequenciais\" alterada com sucesso."));
}

void TfPrincipal::ac_util_calculadoraExecute()
{
    // A result of 0 is taken as a failed start. Only the start is checked; how the program ends is
    // not followed.
    if (Processes::start(QStringLiteral("Calc")) == 0)
        Messages::warning(QStringLiteral("Atenção... Não foi possível abrir a calculadora."));
}

void TfPrincipal::ac_util_acessoremotoExecute()
{
    // No folder is given, so finding the program is left to Processes::start; when it cannot be
    // started the user gets a warning and the main window carries on.
    if (Processes::start(QStringLiteral("AcessoRemoto.exe")) == 0)
        Messages::warning(QStringLiteral("Atenção... Não foi possível abrir o Acesso Remoto."));
}
