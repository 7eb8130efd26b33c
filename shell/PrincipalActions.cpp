// The main window's ribbon: every action with its name, caption, category and place in the
// ribbon, what it opens, and the small commands some actions run themselves.
#include "shell/Principal.h"

#include "core/MakerData.h"
#include "core/NewPasswordDialog.h"
#include "core/ParamRelDinamico.h"
#include "core/ScreenProgress_Processos.h"
#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "core/upgrade/ReestruturarDBSql.h"
#include "core/upgrade/UpgradeSteps.h"
#include "data/ClientSession.h"
#include "platform/Exceptions.h"
#include "platform/os/Processes.h"
#include "platform/ui/AppLook.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/WaitCursor.h"
#include "products/stock/StockData.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <map>

// What an action does: open its screen as a page (or a modal window when the settings ask
// for it), open a modal dialog (freed afterwards, or kept until the main window goes), run a
// command of the main window, or nothing (the action has no handler and stays disabled).
enum class Opens { Page, Modal, ModalKept, Command, Notice, Nothing };

// One row of the ribbon's table. It is an aggregate filled by position, so the order of the
// members is part of every row in ribbonActions(), and a row may stop early because the later
// members have defaults. Inserting a member in the middle shifts the meaning of each row that
// reaches that far.
struct TfPrincipal::RibbonAction
{
    // Also the QAction's object name and the key by which execute(), buildRibbon() and the
    // enabling methods find the action again, so it has to be unique in the table. It is read as
    // Latin-1: keep it plain ASCII.
    const char *name; // the component name: the profiles' permission key
    // UTF-8, unlike the name and the screen class: it goes through fromUtf8(), and reading it as
    // Latin-1 would break the accents. It serves as the action's text, its status tip and the
    // caption given to the screen registry.
    const char *caption;
    const char *category;
    // Must match a RibbonTab caption byte for byte. Empty means that the action has no place of
    // its own: buildRibbon() skips it in the table pass and buildActions() gives it image 0.
    const char *tab;   // ribbon tab and group
    const char *group;
    // Decides in execute() which of the members below are read at all; a value set on a row of the
    // wrong kind is ignored without a message.
    Opens opens;
    // The default is an empty string, not null, because the code tests it by dereferencing the
    // first character (*a.screen). The same holds for tab and notice.
    const char *screen = ""; // class of the screen (Page, Modal, ModalKept)
    // Command: what it runs. Page and modal: a step before opening.
    void (TfPrincipal::*run)() = nullptr;
    // Shown for a row of whatever kind, before anything else happens. "Retorno de Cobrança" shows
    // its notice and then still opens its dialog, while for a Notice row the message is the whole
    // action.
    const char *notice = ""; // shown first
    // Called by openModal() on the newly created screen, before its type and its rights are
    // checked, so it should do no more than set properties: the screen may still be deleted
    // unopened.
    void (TfPrincipal::*prepare)(QWidget *screen) = nullptr; // before a modal shows
    // Read for Page rows alone, as soon as NovaPagina() returns. Since NovaPagina() reports no
    // result, the step runs whether or not a screen was opened.
    void (TfPrincipal::*after)() = nullptr;
};

namespace {

// Ribbon tabs in their order, each with its groups in order. The first group of a tab holds
// large buttons, the others small ones.
struct RibbonTab
{
    // The key that tabIndex() compares with RibbonAction::tab. Renaming a tab here means renaming
    // it in each row that uses it, or those actions move to the first tab.
    const char *caption;
    // Both the title of the group box and the key matched against RibbonAction::group. An empty
    // string is a valid group: the first one of "Utilitários" has no title, and its rows name it
    // with "".
    std::vector<const char *> groups;
    const char *icon; // a standard icon name of the icon theme
};

// The position in this table is the number that ties the tabs together: m_images, the placement
// lists of buildRibbon() and the pages of RibbonMenu are all filled in this order and indexed by
// tabIndex(). Reordering the rows is harmless as long as all of them keep being built from here.
const std::vector<RibbonTab> &ribbonTabs()
{
    static const std::vector<RibbonTab> tabs = {
        {"Ações", {"Ações"}, "go-jump"},
        {"Cadastros", {"Básico"}, "x-office-address-book"},
        {"Pré Cadastros", {"Pré Cadastros - Cadastro", "Expresso"}, "document-properties"},
        {"Tributos - Movimentos", {"Pré Cadastros - Tributos", "Pré Cadastros - Movimento"},
         "accessories-calculator"},
        {"Relatórios", {"Administrativos", "Básicos", "Marketing"}, "document-print-preview"},
        {"Movimento Financeiro", {"Movimentação", "Financeiro", "Pré-Movimentação"},
         "x-office-spreadsheet"},
        {"Processos", {"Estoque", "Integração Bancária", "CRM", "Nota Fiscal Eletronica"},
         "applications-system"},
        {"Utilitários", {"", "Atualização da Versão"}, "applications-accessories"},
        {"Segurança", {"Acesso", "Análise"}, "system-lock-screen"},
        {"Configurações", {"Configurações Locais", "Banco de Dados"}, "preferences-system"},
        {"Balcão PDV", {"Consultas"}, "input-keyboard"},
        {"Sobre", {"Sobre"}, "help-browser"},
    };
    return tabs;
}

// The icon of each action: a standard name of the icon theme that fits what it opens.
const char *actionIcon(const char *name)
{
    // Keyed by QByteArray so that names compare by content; a map keyed by const char * would
    // compare addresses and miss equal names held in different literals.
    static const std::map<QByteArray, const char *> icons = {
        {"ac_cliente", "x-office-address-book"},
        {"ac_cad_fornecedor", "address-book-new"},
        {"ac_cad_produto", "package-x-generic"},
        {"ac_cad_vendedor", "contact-new"},
        {"ac_cad_transportadora", "mail-send-receive"},
        {"ac_cad_chequepreexterno", "text-x-generic-template"},
        {"ac_empcobranca", "emblem-important"},
        {"ac_seg_perfil", "emblem-system"},
        {"ac_seg_usuario", "system-users"},
        {"ac_seg_log", "utilities-system-monitor"},
        {"ac_seg_acessos", "system-lock-screen"},
        {"ac_seg_trocauser", "system-log-out"},
        {"ac_seg_alterarsenha", "emblem-readonly"},
        {"ac_pcad_municipio", "user-home"},
        {"ac_pcad_clientetipo", "x-office-address-book"},
        {"ac_pcad_fornecedortipo", "address-book-new"},
        {"ac_pcad_produtosetor", "folder"},
        {"ac_pcad_unidademedida", "format-justify-fill"},
        {"ac_pcad_ecf", "printer"},
        {"ac_pcad_formapagto", "x-office-spreadsheet"},
        {"ac_pcad_tipopagamento", "x-office-spreadsheet-template"},
        {"ac_pcad_banco", "network-server"},
        {"ac_pcad_tipodocumento", "x-office-document-template"},
        {"ac_cad_empresa", "go-home"},
        {"ac_pcad_produtomarca", "emblem-favorite"},
        {"ac_pcad_planoconta", "x-office-presentation"},
        {"ac_pcad_seqNFe", "format-indent-more"},
        {"ac_pcad_regiaovend", "applications-internet"},
        {"ac_praca_faturamento", "network-workgroup"},
        {"ac_pcad_canalcontato", "internet-group-chat"},
        {"ac_empresas_sms", "internet-news-reader"},
        {"ac_cadprodexpresso", "list-add"},
        {"ac_pre_tipoProd", "package-x-generic"},
        {"ac_estacaoano", "weather-few-clouds"},
        {"ac_grupoformapagto", "folder-new"},
        {"ac_pre_pais", "internet-web-browser"},
        {"ac_pre_colaboradores", "system-users"},
        {"ac_cad_sat", "computer"},
        {"ac_pre_prodAcomp", "edit-copy"},
        {"ac_Pre_Desconto", "emblem-favorite"},
        {"ac_tipocobranca", "x-office-document"},
        {"ac_pre_fidelidade", "face-smile"},
        {"ac_pre_estoquedia", "x-office-calendar"},
        {"ac_pre_centrocusto", "applications-office"},
        {"ac_pre_endestoque", "folder-saved-search"},
        {"ac_pcad_icms", "accessories-calculator"},
        {"ac_pcad_cfop", "format-indent-less"},
        {"ac_pcad_produto_ncm_sh", "edit-find-replace"},
        {"ac_tributosncmmva", "x-office-spreadsheet"},
        {"ac_pre_aliquotas", "accessories-calculator"},
        {"ac_pre_aFCP", "x-office-spreadsheet-template"},
        {"ac_mov_nfentrada", "go-down"},
        {"ac_mov_nfsaida", "go-up"},
        {"ac_mov_cupom", "document-new"},
        {"ac_mov_trocas", "edit-undo"},
        {"ac_mov_consignadovendedor", "mail-forward"},
        {"ac_pcad_contasbancarias", "network-server"},
        {"ac_mov_lancamentosareceber", "go-previous"},
        {"ac_mov_lancamentosapagar", "go-next"},
        {"ac_mov_orcamento", "x-office-document"},
        {"ac_mov_caixa_tesouraria", "drive-harddisk"},
        {"ac_mov_ordemservico", "applications-system"},
        {"ac_mov_talaocheque", "text-x-generic-template"},
        {"ac_chext_depant", "edit-paste"},
        {"ac_pedido_compras", "mail-message-new"},
        {"ac_controletitulos", "document-properties"},
        {"ac_cobrcontasareceber", "mail-reply-sender"},
        {"ac_cadRequisicao", "edit-select-all"},
        {"ac_mov_caixa_pdv", "input-keyboard"},
        {"ac_mov_pedidofornecedor", "mail-message-new"},
        {"ac_mov_lancamentosareceber_ant", "go-first"},
        {"ac_proc_ajustaestoque", "view-refresh"},
        {"ac_proc_balanco", "x-office-spreadsheet"},
        {"ac_proc_geraretiquetas", "document-print"},
        {"ac_promovenda", "emblem-favorite"},
        {"ac_proc_inventario", "edit-find"},
        {"ac_proc_sms", "internet-group-chat"},
        {"ac_proc_emailsmassa", "internet-mail"},
        {"ac_processos_expedicao", "edit-cut"},
        {"ac_fechar_expedicao", "process-stop"},
        {"ac_baixa_estoque", "list-remove"},
        {"ac_proc_entrada", "list-add"},
        {"ac_con_banco", "network-transmit-receive"},
        {"ac_proc_inutilizar", "edit-delete"},
        {"ac_proc_baixarromaneio", "go-bottom"},
        {"ac_proc_santander", "network-receive"},
        {"ac_proc_bancobrasil", "network-transmit"},
        {"ac_rel_NotasEntrada", "document-print-preview"},
        {"ac_rel_NotasSaida", "document-print-preview"},
        {"ac_rel_Sugestao", "dialog-information"},
        {"ac_pedido_compra", "document-print"},
        {"ac_rel_sms", "internet-news-reader"},
        {"ac_rel_os", "applications-system"},
        {"ac_rel_mkt_aniversario", "x-office-calendar"},
        {"ac_rel_adm_analiticocreditodebito", "x-office-presentation"},
        {"ac_rel_adm_vendas", "x-office-spreadsheet"},
        {"ac_rel_basicos_produtos", "package-x-generic"},
        {"ac_rel_basicos_vendas", "document-print"},
        {"ac_rel_basicos_lancamentosreceber", "go-previous"},
        {"ac_rel_basicos_clientes", "x-office-address-book"},
        {"ac_rel_basico_comissao", "accessories-calculator"},
        {"ac_rel_basicos_lancamentospagar", "go-next"},
        {"ac_rel_basicos_chequeexterno", "text-x-generic-template"},
        {"ac_rel_basico_orcamentos", "x-office-document"},
        {"ac_rel_basico_caixa", "drive-harddisk"},
        {"ac_rel_adm_planocontas", "x-office-presentation"},
        {"ac_rel_adm_lancamentospagar", "go-last"},
        {"ac_Rel_EstoqueDia", "x-office-calendar"},
        {"ac_rel_consigcli", "mail-forward"},
        {"ac_rel_cobranca", "mail-reply-all"},
        {"ac_rel_adm_lancamentosreceber", "go-first"},
        {"ac_config_parametros_locais", "preferences-system"},
        {"ac_config_paramgerais", "preferences-desktop"},
        {"ac_config_empresa", "go-home"},
        {"ac_conf_app", "applications-other"},
        {"ac_util_configimptermica", "printer"},
        {"ac_util_impautentica", "document-print"},
        {"ac_util_cabecalhotermica", "format-text-bold"},
        {"ac_confemail", "internet-mail"},
        {"ac_updateIBPT", "software-update-available"},
        {"ac_restruturardb", "drive-harddisk"},
        {"ac_setgenerator", "view-refresh"},
        {"ac_gerar_estoque", "document-new"},
        {"ac_util_calendario", "office-calendar"},
        {"ac_upload", "system-software-update"},
        {"ac_util_calculadora", "accessories-calculator"},
        {"ac_util_acessoremoto", "preferences-desktop-remote-desktop"},
        {"ac_util_backup", "media-floppy"},
        {"ac_sairdosistema", "system-shutdown"},
        {"ac_ac_selecionarempresa", "go-home"},
        {"ac_sob_sistema", "help-browser"},
        {"ac_cexpr_produtovenda", "system-search"},
        {"ac_vendabalcao", "input-keyboard"},
    };
    const auto it = icons.find(QByteArray(name));
    // An action without an entry gets an empty icon name, never null, which the caller can convert
    // at once; buildActions() uses the tab's image when the resulting icon is null.
    return it == icons.end() ? "" : it->second;
}

// A long caption under a large button takes two lines, broken at the blank nearest its middle.
QString twoLines(const QString &caption)
{
    // Up to 12 characters stay on one line: "Fornecedor" has 10 and is returned unchanged.
    if (caption.size() <= 12)
        return caption;
    int best = -1;
    for (int i = 0; i < caption.size(); ++i) {
        // Keeps the blank with the smallest distance to size / 2; the strict comparison leaves the
        // earlier one in place on a tie. "Trocar de Usuário" has 17 characters, so the middle is
        // 8: the blank at 6 is 2 away, the one at 9 is 1 away, and the result is "Trocar de" over
        // "Usuário".
        if (caption[i] == QLatin1Char(' ')
            && (best < 0 || qAbs(i - caption.size() / 2) < qAbs(best - caption.size() / 2)))
            best = i;
    }
    // A single long word cannot be broken: "Transportadora" has 14 characters but no blank and
    // stays on one line.
    if (best < 0)
        return caption;
    // The line break takes the place of the blank, hence best + 1: otherwise the second line would
    // start with a space and sit off centre.
    return caption.left(best) + QLatin1Char('\n') + caption.mid(best + 1);
}

// The ribbon opens on this tab.
const char *const kStartTab = "Processos";

// Actions shown in the "Ações" tab besides their own place.
const char *const kActionsTabItems[] = {"ac_sairdosistema", "ac_seg_trocauser",
                                        "ac_ac_selecionarempresa"};

} // namespace

// The single source for the actions, the ribbon, the screen registry and the availability checks.
// The table is a function-local static because declareScreenActions() needs it during static
// initialisation, when a namespace-scope table might not be built yet. It must never be changed
// once built: the triggered handlers made in buildActions() keep references to its rows.
const std::vector<TfPrincipal::RibbonAction> &TfPrincipal::ribbonActions()
{
    using P = TfPrincipal;
    // Short names that keep the rows readable; the rarer Notice and ModalKept are written out in
    // their rows. A Cm row must always fill its run member, because execute() calls it without
    // testing for null.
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
        {"ac_empcobranca", "Empresa Cobrança", "Cadastro", "Cadastros", "Básico", Pg,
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
        // The logged-in user's own password (MASTER's too, who has no row in the user
        // registry).
        {"ac_seg_alterarsenha", "Alterar Minha Senha", "Segurança", "Segurança", "Acesso", Cm, "",
         &P::ac_seg_alterarsenhaExecute},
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
         "Pré Cadastros - Movimento", Pg, "TfCadTipoCobranca"},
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
         "Movimento Financeiro", "Financeiro", Pg, "TfLancamentos_Cobranca"},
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
        {"ac_gerar_estoque", "Gerar Estoque Inicial Empresa", "Configurações", "Configurações",
         "Banco de Dados", Cm, "", &P::ac_gerar_estoqueExecute},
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

// Turns a tab caption into its position in ribbonTabs(), which is also its image index and its
// page index in RibbonMenu. "Processos", for example, is the seventh row and gives 6.
int tabIndex(const char *tab)
{
    const auto &tabs = ribbonTabs();
    for (size_t i = 0; i < tabs.size(); ++i) {
        // Compares the bytes of the UTF-8 literals, so accents and case must agree exactly:
        // "Relatorios", the category, is not the tab "Relatórios".
        if (qstrcmp(tabs[i].caption, tab) == 0)
            return int(i);
    }
    // An unknown caption falls back to the first tab instead of failing, so a misspelt tab in a
    // row shows up as an action placed under "Ações".
    return 0;
}

} // namespace

// Turns each table row into a QAction owned by the main window. It has to run once, before
// buildRibbon() and the enabling methods, which look the actions up by name and index m_images; a
// second run would append the images and actions again.
void TfPrincipal::buildActions()
{
    // The tab images come first because an action without an icon of its own takes one of them in
    // the loop below.
    for (const RibbonTab &tab : ribbonTabs())
        m_images.push_back(AppLook::icon(QString::fromLatin1(tab.icon)));
    for (const RibbonAction &a : ribbonActions()) {
        auto *action = new QAction(QString::fromUtf8(a.caption), this);
        // From here on the object name is the link between the QAction and its row: the code goes
        // from a row to its action by this name rather than by a stored pointer.
        action->setObjectName(QString::fromLatin1(a.name));
        // Rows with an empty tab, such as "ac_sairdosistema", take image 0, the one of the first
        // tab. Testing for it here avoids a search that could only end in the same fallback.
        const int image = *a.tab ? tabIndex(a.tab) : 0;
        const QIcon own = AppLook::icon(QString::fromLatin1(actionIcon(a.name)));
        action->setIcon(own.isNull() ? m_images[size_t(image)] : own);
        // Qt sends the status tip to the window as an event when the pointer enters a button of
        // this action, so the full caption can be read even where the button breaks it over two
        // lines.
        action->setStatusTip(QString::fromUtf8(a.caption));
        action->setProperty("Category", QString::fromUtf8(a.category));
        // Holds the tab's index, not anything about the action's own icon. execute() reads it back
        // to give NovaPagina() its image number.
        action->setProperty("ImageIndex", image);
        // Capturing the loop's reference captures the table row itself, not the loop variable, so
        // the handler still refers to a living row after the loop ends. This works only because
        // ribbonActions() returns a static table by reference; with a table returned by value the
        // handlers would dangle.
        Handlers::connect(action, &QAction::triggered, this, [this, &a] { execute(a); });
        Acoes << action;
    }
}

// Works in two passes: first every action is sorted into its tab and group, then each tab gets its
// page, tried with more and more rows until it fits. The actions must already exist, since the
// buttons only display them.
void TfPrincipal::buildRibbon()
{
    // Each tab scrolls sideways when its groups do not fit the window, so the ribbon never
    // forces its width on the main window. A group of few actions shows large buttons; a
    // larger one folds its small buttons into columns of three, or of four or five in a tab
    // that would not fit the screen's width with three (so no tab needs the scroll bar on a
    // 1366-pixel screen).
    constexpr int kLargeGroupLimit = 8;
    constexpr int kRows = 3;
    // The upper limit of the search for a fitting layout. A tab that is still too wide with five
    // rows is accepted as it is and relies on its horizontal scroll bar.
    constexpr int kMaxRows = 5;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The measure is the usable width of the primary screen less 8 pixels, not the window's
    // present width: a 1366-pixel screen leaves 1358. Later resizing therefore does not fold the
    // groups anew. Without a screen the plain 1366 is assumed.
    const int roomWidth = screen ? screen->availableGeometry().width() - 8 : 1366;
    const auto &tabs = ribbonTabs();
    // Indexed as placed[tab][group], each entry holding the actions in the order of their buttons.
    // The pointers do not own anything: the actions belong to the main window, so pages can be
    // built from these lists and thrown away repeatedly.
    std::vector<std::vector<std::vector<QAction *>>> placed(tabs.size());
    for (size_t t = 0; t < tabs.size(); ++t)
        placed[t].resize(tabs[t].groups.size());
    // Finds the group by its title inside the tab. The search also matches the untitled group,
    // because "" equals "" in the comparison.
    auto place = [&](QAction *action, const char *tab, const char *group) {
        const size_t t = size_t(tabIndex(tab));
        const auto &groups = tabs[t].groups;
        size_t g = 0;
        while (g < groups.size() && qstrcmp(groups[g], group) != 0)
            ++g;
        // When the search ran past the last group the action goes to the tab's first one, so a
        // misspelt group still leaves the action reachable.
        placed[t][g == groups.size() ? 0 : g].push_back(action);
    };
    // These come before the table rows, so they lead the first tab. For "ac_sairdosistema" and
    // "ac_ac_selecionarempresa", whose tab is empty, this is the only place; "ac_seg_trocauser"
    // gets a second button here besides the one under "Segurança".
    for (const char *name : kActionsTabItems)
        place(action(QString::fromLatin1(name)), "Ações", "Ações");
    for (const RibbonAction &a : ribbonActions()) {
        // Without this test the rows with no tab would fall to tab 0 through tabIndex() and appear
        // a second time in "Ações".
        if (*a.tab)
            place(action(QString::fromLatin1(a.name)), a.tab, a.group);
    }

    // One tab's page with its small buttons in columns of `rows`.
    auto buildPage = [&](size_t t, int rows, QWidget *parent) {
        // The parent is the scroll area, so the page's size hint is taken under the same style and
        // font it will be shown with.
        auto *page = new QWidget(parent);
        page->setObjectName(QStringLiteral("RibbonPagina%1").arg(t));
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(4, 2, 4, 2);
        for (size_t g = 0; g < tabs[t].groups.size(); ++g) {
            auto *group = new QGroupBox(QString::fromUtf8(tabs[t].groups[g]), page);
            group->setObjectName(QStringLiteral("RibbonGrupo%1_%2").arg(t).arg(g));
            group->setFlat(true);
            auto *grid = new QGridLayout(group);
            grid->setContentsMargins(2, 2, 2, 2);
            grid->setSpacing(1);
            grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            const auto &actions = placed[t][g];
            // Both conditions count. "Básico" of "Cadastros" is first and has 7 actions, so its
            // buttons are large; "Estoque" of "Processos" is first too, but with 10 actions it is
            // over the limit of 8 and gets small ones.
            const bool large = g == 0 && actions.size() <= size_t(kLargeGroupLimit);
            for (size_t i = 0; i < actions.size(); ++i) {
                QAction *a = actions[i];
                auto *button = new QToolButton(group);
                // The name is derived from the action, not from the place, so an action shown in
                // two tabs has two buttons with the same object name. Look such a button up below
                // its own group.
                button->setObjectName(QStringLiteral("btn_") + a->objectName());
                // The broken caption is stored on the shared action, so it shows on every button
                // of that action. It is computed from text(), which stays untouched, and so gives
                // the same result when a page is built again with other rows.
                if (large)
                    a->setIconText(twoLines(a->text()));
                // Binds the button to the action: a click triggers it, and text, icon and enabled
                // state follow it. This is why the profiles and the enabling methods only ever
                // need to touch the action.
                button->setDefaultAction(a);
                button->setAutoRaise(true);
                button->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
                button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon
                                                 : Qt::ToolButtonTextBesideIcon);
                button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
                // Large buttons stand in one row. Small ones fill a column from top to bottom
                // before starting the next: with 3 rows, button 7 goes to row 7 % 3 = 1 and column
                // 7 / 3 = 2.
                if (large)
                    grid->addWidget(button, 0, int(i));
                else
                    grid->addWidget(button, int(i) % rows, int(i) / rows);
            }
            row->addWidget(group);
        }
        // Takes up the spare width, so that the groups stay together at the left instead of being
        // spread over a wide window.
        row->addStretch();
        return page;
    };

    int height = 0;
    std::vector<QScrollArea *> scrolls;
    for (size_t t = 0; t < tabs.size(); ++t) {
        auto *scroll = new QScrollArea(RibbonMenu);
        scroll->setObjectName(QStringLiteral("RibbonTab%1").arg(t));
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the page grow to the width of the tab; when the tab is narrower than the page's
        // minimum, the page keeps that minimum and the horizontal bar appears.
        scroll->setWidgetResizable(true);
        // Vertical scrolling is not needed because the height is fixed below to fit the tallest
        // page.
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        QWidget *page = buildPage(t, kRows, scroll);
        // Tries 4 and then 5 rows while the page is wider than the screen allows. More rows mean
        // fewer columns: 10 small buttons need 4 columns with 3 rows, 3 columns with 4 rows and 2
        // with 5.
        for (int rows = kRows + 1; rows <= kMaxRows && page->sizeHint().width() > roomWidth;
             ++rows) {
            // A rejected page is a child of the scroll area and would otherwise live on beside its
            // successor. Its buttons go with it; the actions remain, as the main window owns them.
            delete page;
            page = buildPage(t, rows, scroll);
        }
        // Only the accepted page is handed over, after the loop: the scroll area owns its widget
        // from then on, and deleting and replacing it during the trials would be entangled with
        // that.
        scroll->setWidget(page);
        height = qMax(height, page->sizeHint().height());
        scrolls.push_back(scroll);
        // Adding the tabs in table order is what lets a tabIndex() value be used as the index of a
        // RibbonMenu page below.
        RibbonMenu->addTab(scroll, m_images[t], QString::fromUtf8(tabs[t].caption));
    }
    // Needs its own loop, since the greatest height is known only after the last tab is built. The
    // height of the scroll bar is added for all tabs, so that a bar that appears does not cover
    // the lowest buttons and the ribbon keeps one height when the tab changes.
    for (QScrollArea *scroll : scrolls)
        scroll->setFixedHeight(height + scroll->horizontalScrollBar()->sizeHint().height());
    RibbonMenu->setCurrentIndex(tabIndex(kStartTab));
}

// Makes one entry for each pair of class and action, so a class used by several actions is
// declared several times: TfNFCupom comes up for the administrative sale, the exchange and the
// counter sale.
bool TfPrincipal::declareScreenActions()
{
    for (const RibbonAction &a : ribbonActions()) {
        // Commands and notices have an empty class and are left out; their rights are declared
        // separately further down.
        if (*a.screen)
            ScreenRegistry::addAction(QString::fromLatin1(a.screen), QString::fromLatin1(a.name),
                                      QString::fromUtf8(a.caption));
    }
    // The constant result exists only so that the call can serve as the initialiser of a static
    // variable.
    return true;
}

// Runs during static initialisation, before any window is created, so nothing it calls may depend
// on widgets. The variable's value is not used; removing it would also remove the declaration of
// the actions.
static const bool screenActionsDeclared = TfPrincipal::declareScreenActions();

namespace {

using Op = ScreenRights::Operacao;

// What the commands and notices of the ribbon write: each asks its right before it runs.
const bool escritasDosComandos = [] {
    // Together with the four declarations below, this list covers every Command, Notice and
    // Nothing row of the ribbon. A new row of one of these kinds needs an entry here, or a
    // declaration of what it writes.
    const char *const nadaGravam[] = {
        "ac_seg_trocauser",   "ac_util_calculadora",    "ac_util_acessoremoto",
        "ac_sairdosistema",   "ac_ac_selecionarempresa", "ac_mov_caixa_pdv",
        "ac_mov_pedidofornecedor", "ac_util_backup",    "ac_mov_lancamentosareceber_ant",
        "ac_rel_adm_lancamentosreceber",
    };
    // The empty list is an explicit statement that the action writes nothing, as opposed to an
    // action that nobody declared.
    for (const char *acao : nadaGravam)
        ScreenRights::declararEscritas(acao, {});
    // The user's own password: knowing the current one is its right.
    ScreenRights::declararEscritas(
        "ac_seg_alterarsenha",
        {{QString(), Op::Alterar, QString(), QStringLiteral("a senha atual do usuário")}});
    // The database's structure and sequences are changed; the initial stock is added.
    ScreenRights::declararEscritas("ac_restruturardb", {{QString(), Op::Alterar}});
    ScreenRights::declararEscritas("ac_setgenerator", {{QString(), Op::Alterar}});
    ScreenRights::declararEscritas("ac_gerar_estoque", {{QString(), Op::Incluir}});
    return true;
}();

} // namespace

// Goes through the table and takes the first row with this name. A command's row yields its empty
// class and an unknown name yields a null string; isEmpty() is true for both, so callers cannot
// tell them apart that way.
QString TfPrincipal::screenClassOf(const QString &actionName) const
{
    for (const RibbonAction &a : ribbonActions()) {
        if (QLatin1String(a.name) == actionName)
            return QString::fromLatin1(a.screen);
    }
    return {};
}

// Asks only whether there is something to open or run; the rights of the user's profile play no
// part here.
bool TfPrincipal::isAvailable(const RibbonAction &a) const
{
    switch (a.opens) {
    case Opens::Page:
    case Opens::Modal:
    case Opens::ModalKept:
        // A screen counts as available when its class is registered. The registry is asked at each
        // call, so the answer follows the registrations made up to that moment.
        return ScreenRegistry::find(QString::fromLatin1(a.screen)) != nullptr;
    case Opens::Command:
    case Opens::Notice:
        return true;
    case Opens::Nothing:
        return false;
    }
    // Reached only with a value outside the enumeration. The switch has no default branch, so a
    // compiler that checks for it can warn when a new kind is added but not handled.
    return false;
}

// Sets the state in both directions and so overwrites whatever was there. It gives the starting
// state and belongs before a profile's restrictions; called after them, it would enable again what
// the profile had disabled. The actions must exist, as the result of the lookup is used unchecked.
void TfPrincipal::enableAvailableActions()
{
    for (const RibbonAction &a : ribbonActions())
        action(QString::fromLatin1(a.name))->setEnabled(isAvailable(a));
}

// The counterpart that only ever disables. It can therefore follow the applying of a profile: an
// action the profile enabled goes off again when its screen is not registered, and one the profile
// disabled stays off.
void TfPrincipal::disableUnavailableActions()
{
    for (const RibbonAction &a : ribbonActions()) {
        if (!isAvailable(a))
            action(QString::fromLatin1(a.name))->setEnabled(false);
    }
}

// The common route of every ribbon action: check that it is enabled, show the notice, then open or
// run according to the row's kind. Steps that set shared state run before the screen is created,
// because screens such as the nota fiscal read that state.
void TfPrincipal::execute(const RibbonAction &a)
{
    // A disabled action never runs, whatever triggers it.
    QAction *self = action(QString::fromLatin1(a.name));
    if (!self || !self->isEnabled())
        return;
    if (*a.notice)
        Messages::information(QString::fromUtf8(a.notice));
    switch (a.opens) {
    case Opens::Page:
        if (a.run)
            (this->*a.run)();
        // The action's name goes along so that the screen knows which action opened it; for
        // classes shared by several actions, the class alone would not tell.
        NovaPagina(QString::fromLatin1(a.screen), self->property("ImageIndex").toInt(),
                   QString::fromLatin1(a.name));
        // For a page this runs while the screen is still open; when the settings turn it into a
        // modal window, it runs after the user has closed it. empresaDoCadastro() is written for
        // both cases.
        if (a.after)
            (this->*a.after)();
        break;
    case Opens::Modal:
    case Opens::ModalKept:
        // The same early step as for pages. The after member is not consulted on this branch, so a
        // step that must follow a dialog would need a call added here.
        if (a.run)
            (this->*a.run)();
        openModal(a);
        break;
    case Opens::Command:
        // The right is demanded before the command starts. The call's result is not looked at and
        // the next line runs unconditionally, so a refusal can stop the command only by an
        // exception leaving this method.
        ScreenRights::exigirEscritaDaAcao(QString::fromLatin1(a.name));
        (this->*a.run)();
        break;
    // The message of a Notice row has already been shown above. A Nothing row normally does not
    // get this far, because its action is kept disabled.
    case Opens::Notice:
    case Opens::Nothing:
        break;
    }
}

// Creates the registered screen, prepares it, checks its type and the user's right, and then runs
// it modally. Until it is run, the screen is held by a bare pointer, so each early exit after its
// creation deletes it explicitly.
void TfPrincipal::openModal(const RibbonAction &a)
{
    const ScreenRegistry::Entry *entry = ScreenRegistry::find(QString::fromLatin1(a.screen));
    // isAvailable() normally keeps such an action disabled; without this test an action enabled by
    // other means would lead to a null entry being used.
    if (!entry)
        return;
    // A new instance is made for every opening, so nothing the user left in an earlier dialog of
    // this class carries over through its members.
    QWidget *screen = entry->create(this);
    // Set before the preparation and the check of the right, so that the code that follows already
    // finds the screen linked to its action.
    screen->setProperty("NameMenuAction", QString::fromLatin1(a.name));
    if (a.prepare)
        (this->*a.prepare)(screen);
    auto *dialog = qobject_cast<QDialog *>(screen);
    if (!dialog) {
        // Only dialogs open this way; anything else is a wrongly registered screen.
        delete screen;
        throw Error(QStringLiteral("A tela %1 não é uma janela de diálogo.").arg(a.screen));
    }
    // Screens built on one of the form bases ask for their right themselves, so mayOpen() is asked
    // only for the others; the order of the two tests keeps a base's screen from being checked
    // twice.
    if (!ScreenRights::verificadaPelaBase(dialog)
        && !mayOpen(dialog, QString::fromLatin1(a.name))) {
        // The dialog is a child of the main window, so without this a refused dialog would stay in
        // memory until the program ends. mayOpen() has already dealt with telling why.
        delete dialog;
        return;
    }
    if (a.opens == Opens::ModalKept) {
        // It lives, owned by the main window, until the main window goes.
        ModalRunner::exec(dialog);
        return;
    }
    // Frees the dialog on every way out, including an exception thrown while it runs. Deleting a
    // child also takes it off its parent's list, so the main window does not delete it a second
    // time.
    std::unique_ptr<QDialog> owned(dialog);
    ModalRunner::exec(dialog);
}

// --- steps and commands of the actions ------------------------------------------------------

void TfPrincipal::notaEntrada()
{
    // Also used by the report of the incoming notes: TfParamRelNotasEntrada serves both
    // directions, as TfNotaFiscal does. The value stays set after the screen opens, until another
    // of these actions changes it.
    vTipoNotaFiscalEouS = QStringLiteral("Entrada");
}

void TfPrincipal::notaSaida()
{
    // Written without an accent, unlike the caption "Notas de Saída"; it is a value for the
    // screens to compare, not a text to show.
    vTipoNotaFiscalEouS = QStringLiteral("Saida");
}

void TfPrincipal::cupomVenda()
{
    vTipoCupomCouT = QStringLiteral("C");
    // Has to be reset here: vendaBalcao() sets the flag to true for the same screen class, and it
    // would otherwise remain set for an administrative sale opened afterwards.
    clientSession().bVisao_Comercial = false;
}

void TfPrincipal::cupomTroca()
{
    vTipoCupomCouT = QStringLiteral("T");
    // Reset for the same reason as in cupomVenda(), as an exchange may well follow a counter sale
    // in one session.
    clientSession().bVisao_Comercial = false;
}

void TfPrincipal::vendaBalcao()
{
    vTipoCupomCouT = QStringLiteral("C");
    // This flag is the only difference from cupomVenda(): both open TfNFCupom with "C".
    clientSession().bVisao_Comercial = true;
}

void TfPrincipal::empresaDoCadastro()
{
    // The company registry's current row becomes the selected company: with a modal window
    // the row the user left it on, with a page the row it opened on.
    ClientDataSet *empresa = clientSession().cdsEmpresa;
    // Opened only if closed, so that a dataset the screen left open keeps its current row; that
    // row is the one about to be taken over.
    if (!empresa->active())
        empresa->open();
    // Must come before the close below, because a closed dataset has no current row to read the
    // company from.
    selecionaEmpresaAtual(empresa);
    // Closes the dataset whether this method opened it or found it open, so code that uses it
    // later has to open it itself.
    empresa->close();
}

void TfPrincipal::prepareUpdate(QWidget *screen)
{
    // The name is a plain string that the compiler cannot check. If the screen's class declares no
    // such property, Qt stores the value as a dynamic one without complaint, so a change of
    // spelling on one side goes unnoticed.
    screen->setProperty("sCNPLCliente_KORVA", sCNPJEmpresaSelecionada);
}

void TfPrincipal::prepareStockDialog(QWidget *screen)
{
    // Shared by the manual stock entry and the manual stock withdrawal. It has to be in place
    // before the dialog runs, which is why it is a prepare step and not an after step.
    screen->setProperty("bFecharTelaAoGravar", false);
}

void TfPrincipal::ac_sairdosistemaExecute()
{
    // Goes through closeEvent() like the window's own close button, so the closing steps run and
    // the event can still be refused; ending the application directly would skip them.
    close();
}

void TfPrincipal::ac_seg_trocauserExecute()
{
    // The screens of the present user are closed before anyone else logs in. When a page refuses
    // to close, the switch is given up and the session stays as it was.
    if (!FecharPaginas())
        return;
    Login_Logout();
}

void TfPrincipal::ac_seg_alterarsenhaExecute()
{
    // Lives on the stack: the modal loop returns only when the dialog is finished, and it is
    // destroyed at the end of this method.
    NewPasswordDialog dialog(NewPasswordDialog::Mode::ChangeOwnPassword, this);
    ModalRunner::exec(&dialog);
}

void TfPrincipal::ac_ac_selecionarempresaExecute()
{
    Messages::bringApplicationToFront();
    SelecionarEmpresas();
}

void TfPrincipal::ac_restruturardbExecute()
{
    // The step is passed as a plain function pointer, so it cannot capture anything and must find
    // its connection itself. The final true asks for the status line as the place of the closing
    // message; ac_setgeneratorExecute() leaves it at its default of false.
    runUpgradeStep(QStringLiteral("Aguarde... Reestruturando Banco de Dados."),
                   &ReestruturarBancoDeDados, MakerData::kEstruturaAlterada, true);
    // Recorded after the step, so an exception from it leaves no entry claiming that the structure
    // was changed. No single table is affected, so the entry names RDB$RELATIONS, the Firebird
    // system table that lists the tables.
    ScreenRights::registrarEscritaDaAcao(QStringLiteral("ac_restruturardb"),
                                         QStringLiteral("RDB$RELATIONS"),
                                         QStringLiteral("Estrutura do banco de dados alterada"));
}

void TfPrincipal::ac_setgeneratorExecute()
{
    runUpgradeStep(QStringLiteral("Aguarde... Atualizar Sequencial Banco de Dados."),
                   &AjustarGenerators,
                   QStringLiteral("Estrutura de \"Sequenciais\" alterada com sucesso."));
    // As with the structure, the entry is written only once the step has returned. RDB$GENERATORS
    // is the Firebird system table of the sequences.
    ScreenRights::registrarEscritaDaAcao(QStringLiteral("ac_setgenerator"),
                                         QStringLiteral("RDB$GENERATORS"),
                                         QStringLiteral("Sequenciais do banco de dados ajustados"));
}

// Lets the user pick the source company, runs the generation behind a waiting window, and records
// it only when stock was really generated. Cancelling the choice leaves without writing anything.
void TfPrincipal::ac_gerar_estoqueExecute()
{
    // The prices of the new stock come from a company the user picks among those with stock.
    const QList<QPair<int, QString>> origens = stockData().EmpresasComEstoque(clientSession().idEmpresa_DM);
    // Leaves before the dialog is built: with no entries there would be nothing to preselect or to
    // choose.
    if (origens.isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... Nenhuma outra empresa possui estoque para "
                                         "servir de origem dos preços."));
        return;
    }
    TfParamRelDinamico escolha(this);
    escolha.setWindowTitle(QStringLiteral("Empresa de origem dos preços"));
    escolha.rgTipoParam->setTitle(QStringLiteral("Copiar os preços da empresa :"));
    // Removes whatever options the dialog brings along, so that option i is exactly entry i of
    // origens. The mapping back to a company depends on it.
    escolha.rgTipoParam->clear();
    // The options are added in the list's order and must not be sorted or filtered here, since
    // only their position is read back. An entry with id 3 and name "Matriz" is shown as "3 -
    // Matriz".
    for (const auto &[id, nome] : origens)
        escolha.rgTipoParam->addItem(QStringLiteral("%1 - %2").arg(id).arg(nome));
    escolha.rgTipoParam->setItemIndex(0);
    ModalRunner::exec(&escolha);
    // An option is preselected, so its index alone cannot tell a confirmed choice from a dialog
    // that was simply closed; bConfirmado does. The index test covers the case that no option is
    // selected.
    if (!escolha.bConfirmado || escolha.rgTipoParam->itemIndex() < 0)
        return;
    // Turns the chosen position back into the company's id: with ids 1, 3 and 7 in the list, the
    // second option has index 1 and gives 3.
    const int origem = origens.value(escolha.rgTipoParam->itemIndex()).first;
    {
        TfScreenProgress_Processos espera(this);
        espera.lblInformacao->setText(QStringLiteral("Aguarde... Gerando estoque inicial da empresa"));
        espera.show();
        // The generation runs in this same thread and keeps the event loop from turning, so the
        // window has to be painted now; without the repaint and the processing of pending events
        // it could stay blank throughout.
        espera.repaint();
        QApplication::processEvents();
        // Declared outside the inner block so that the result outlives the wait cursor, whose
        // scope ends before any message is shown to the user.
        bool gerado = false;
        {
            WaitCursor wait(Qt::BusyCursor);
            gerado = stockData().GerarEstoqueInicialEmpresa(origem);
        }
        // Only a true result is recorded and reported as generated. On false nothing is logged,
        // and the user is told that the stock had already been started.
        if (gerado) {
            ScreenRights::registrarEscritaDaAcao(
                QStringLiteral("ac_gerar_estoque"), QStringLiteral("PRODUTOESTOQUE"),
                QStringLiteral("Estoque inicial gerado com os preços da empresa %1").arg(origem));
            Messages::information(StockData::kEstoqueGerado);
        }
        else
            Messages::warning(StockData::kEstoqueJaIniciado);
    }
    // Placed after the block, when the waiting window has been destroyed, so that the application
    // comes forward without it.
    Messages::bringApplicationToFront();
}

void TfPrincipal::ac_util_calculadoraExecute()
{
    // A result of 0 is taken as a failed start. That is the only outcome reported; what the
    // program does once it is running is not followed here.
    if (Processes::start(QStringLiteral("Calc")) == 0)
        Messages::warning(QStringLiteral("Atenção... Não foi possível abrir a calculadora."));
}

void TfPrincipal::ac_util_acessoremotoExecute()
{
    // Given without a folder, so finding the program is left to the way the system resolves a bare
    // name; when that fails, the user gets the warning and the main window carries on.
    if (Processes::start(QStringLiteral("AcessoRemoto.exe")) == 0)
        Messages::warning(QStringLiteral("Atenção... Não foi possível abrir o Acesso Remoto."));
}
