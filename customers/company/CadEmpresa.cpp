/*
 * Edits the registry of companies together with each company's NF-e settings, which live in two
 * datasets shared through DMClient: cdsEmpresa and cdsNFE_Configuracao. New or change puts both
 * rows into edit, bound controls write straight into them, and the path, library and secret boxes
 * are carried across by hand in preencheCaminhos, gravaCaminhos, preencheBibliotecas and
 * ac_salvarExecute. Saving checks and seals first, then posts the NF-e row, lets the form base
 * save the company, and applies the NF-e row after it. A company just inserted is then seeded with
 * settings copied from the current company, placeholder rows and cloned customers. The tab
 * handlers reload the NF-e row while browsing, but leave a row under edit alone.
 */
#include "customers/company/CadEmpresa.h"
#include "core/ScreenRights.h"

#include "core/Configuracao_NFe_NFCe.h"
#include "core/EmpresaDados.h"
#include "core/FormSupport.h"
#include "customers/company/RelEmpresa.h"
#include "core/ScreenHelpers.h"
#include "core/ScreenProgress_Fechar.h"
#include "core/ScreenProgress_Informar.h"
#include "core/ScreenRegistry.h"
#include "core/StartupHooks.h"
#include "core/Utilities.h"
#include "core/WaitScreenProgram.h"
#include "customers/CustomersData.h"
#include "data/DMClient.h"
#include "data/StoredSecrets.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PathEdit.h"
#include "platform/ui/RadioGroup.h"
#include "customers/reports/DMRelClient.h"
#include "data/ServerConnections.h"

#include <QApplication>
#include <cmath>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using ScreenHelpers::grupo;
using ScreenHelpers::kAtencao;

// Settings copied from the current company into a new one, as they are (nulls included).
const char *const kConfiguracoesCopiadas =
    "SALVAR_LOG, PRODUTO_ALT_PVENDA, PRODUTO_ALT_PCUSTO, PRODUTO_ALT_PCOMPRA, "
    "PRODUTO_ALT_COMISSAO, CLIENTE_CPFCNPJ, CLIENTE_EXCLUIR_SENHA, CLIENTE_MUNICIPIO_PADRAO, "
    "CLIENTE_ID_MUNICIPIO_PADRAO, FORNECEDOR_CPFCNPJ, FORNECEDOR_EXCLUIR_SENHA, PAROCO_CPFCNPJ, "
    "PAROCO_EXCLUIR_SENHA, CATEQUISTA_CPFCNPJ, CATEQUISTA_EXCLUIR_SENHA, VENDEDOR_CPFCNPJ, "
    "VENDEDOR_EXCLUIR_SENHA, CUPOM_EXCLUIR_SENHA, NOTAFISCAL_EXCLUIR_SENHA, "
    "TRANSPORTADORA_EXCLUIR_SENHA, FORMAPAGTO_EXCLUIR_SENHA, TIPOPAGAMENTO_EXCLUIR_SENHA, "
    "TIPODOCUMENTO_EXCLUIR_SENHA, PAROQUIA_EXCLUIR_SENHA, PRODUTO_EXCLUIR_SENHA, SENHA_MASTER, "
    "PAROQUIA_CPFCNPJ, TST, ABRE_TELA_SEPARADA, PRODUTO_MARGEM_PARA_VENDA, "
    "CONTA_RECEBER_ID_PLANO_CONTA, CHEQUE_DEV_PG_ID_PLANO_CONTA, CONTA_PAGAR_ID_PLANO_CONTA, "
    "VENDA_A_VISTA_ID_PLANO_CONTA, VENDA_A_PRAZO_ID_PLANO_CONTA, ORDEMSERVICO_ID_PLANO_CONTA, "
    "OS_ID_PLANO_CONTA_A_PRAZO, VENDER_COM_ESTOQUE_ZERO, CONTA_RECEBER_JUROS, "
    "CONTA_RECEBER_MULTA, CONTA_RECEBER_DESCONTO, CONTA_RECEBER_DIA_CARRENCIA, ALIQICMSNFE, "
    "CFOPDEVOLUCAO, IND_AUTORIZACAO, CONTA_RECEBER_VER_RAZAO, CONTA_PAGAR_VER_RAZAO, "
    "VENDEDOR_COMISSAO_PADRAO, CLIENTE_TIPO_PADRAO, FORNECEDOR_TIPO_PADRAO, EMPRESA_SMS_PADRAO, "
    "BUFFET_INF_PAC_PROMOCAO, BUFFET_INF_PAC_FORMAPGTO, IGPM_BLOQUEAR, "
    "CONTA_RECEBER_SEG_DIAS_BAIXA, CONTA_PAGAR_SEG_DIAS_BAIXA, CAIXA_CONTROLAR_CX_UNICO, "
    "JUROS_QUITACAO_LOTE, QUITARAMORTIZARSEMIGPM, USARMARGEMSUBSETOR, "
    "SERIE_NFE_PRINCIPAL_EMPRESA, IMPRIMIR_ETIQUETA_NFCUPOM, INF_ADD_INDUSTRIALIZACAO, "
    "INF_ADD_MAO_OBRA, PERMITE_EDITAR_IMPOSTO_NF, FORMA_VISUALIZAR_PREDANFE, "
    "BANCO_CONTA_CONCILIAR, VERIFICA_IGPM_BC, SUBTRAIR_CHEQUE_PRE, "
    "INSERIR_CHEQUE_NO_EXTRATO_AUTO, BAIXAR_COM_ESTOQUE_ZERO, GUARDAR_NUM_NF_NO_NUM_DOC, "
    "INCLUIR_NF_JA_COM_NUMERO, CONSULTA_SETOR_ARVORE, UTILIZA_CAIXA_TESOURARIA, "
    "USAR_DESCRICAO_LONGA_CUPOM, USAR_DESCRICAO_LONGA_NF, USARANALISECLIENTECUPOM, "
    "PERMITE_EDITAR_PRECO_OS, FORMA_EMITIR_NFE, USAR_EMPRESAS_USUARIO, VER_CLIENTE_EMPRESA, "
    "VER_FORMPAGTO_EMPRESA, VER_PRODUTO_EMPRESA, TAXA_SERVICO, SALVAR_DESCR_OS_CAIXA, "
    "SALVAR_DESCR_FORN_CAIXA, UTILIZAR_AUTORIZACAO_PEDIDO, SENHA_ATUAL, "
    "PERMITE_EDITAR_PRECO_PEDIDO, PR_COMPRA_NO_PEDIDO, NF_ENTRADA_CALC_VL_UNIT, "
    "USAR_PRECO_PROD_EMPRESA, SEPRAR_VENCTO_TPRODUTO";

// The placeholder rows a new company's other rows point to when they have no real partner. The
// account and the customer cheque belong to the placeholder bank (key 0): bank 1 is the first
// bank the shop registers.
const char *const kPlaceholders[] = {
    "INSERT INTO CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, HORA_ABERTURA, HORA_FECHAMENTO, "
    "TIPO_CAIXA, MOEDA, DINHEIRO, CHEQUE_AVISTA, SALDO_INICIAL, SALDO_FINAL, CREDITO_MOVIMENTO, "
    "DEBITO_MOVIMENTO, FATURAMENTO_DINHEIRO, DIFERENCA, FECHADO) VALUES (0, :pa0, 1, "
    "'2000-01-01', NULL, NULL, 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0, 'S')",
    "INSERT INTO CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, "
    "NUM_DOCUMENTO, VALOR_CREDITO, VALOR_DEBITO, TIPO) VALUES (0, :pa0, 0, 0, NULL, "
    "'Não Movimenta Caixa', NULL, NULL, NULL, NULL)",
    "INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, "
    "AGENCIA, NUM_CONTA, CORRENTISTA, CPF, CNPJ, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NOMINAL_A, "
    "AVALISTA_TERCEIRO, OBS, DATA_ALT, PF_PJ, NUM_NOTA, CH_REPASSADO, CH_DEVOLVIDO, NUM_OS, "
    "DTCADASTRO, CH_ANTECIPADO, CH_DEPOSITADO) VALUES (0, :pa0, 0, 0, 1, 0, NULL, NULL, NULL, NULL, "
    "NULL, 0, '2000-01-01', '2000-01-01', NULL, NULL, NULL, NULL, NULL, 'J', NULL, NULL, NULL, "
    "NULL, '2000-01-01', 'N', 'N')",
    "INSERT INTO BANCO_CONTA (ID, ID_EMPRESA, ID_BANCO, IP_PLANO_CONTA, AGENCIA, NUM_CONTA, "
    "CORRENTISTA, CPF, CNPJ, TIPO_CONTA, GERENTE, CONTATO, FONE1, FONE2, EMAIL1, EMAIL2, "
    "DATA_ABERTURA, DATA_FECHAMENTO, ATIVA, DATA_ALT) VALUES (0, :pa0, 0, 1, '0000', '00000-0', "
    "'CONTA PADRAO', NULL, '00.000.000/0000-01', 'C', ' ', ' ', '(018)3000-0000', "
    "'(018)3000-0000', NULL, NULL, '2000-08-17', NULL, 'S', '2013-05-17 15:20:07')",
    "INSERT INTO CHEQUE_TALAO (ID, ID_EMPRESA, ID_BANCO_CONTA, NUM_INICIO, NUM_FIM, "
    "DATA_RECEBIDO, DATA_DESBLOQUEIO, ASSINADO_POR) VALUES (0, :pa0, 0, 0, 0, NULL, NULL, NULL)",
    "INSERT INTO CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, EMISSAO, "
    "VENCIMENTO, VALOR, NOMINAL_A, STATUS, OBS, DATA_STATUS, DATA_ALT) VALUES (0, :pa0, 0, 1, 0, "
    "'1899-12-31', '1899-12-31', NULL, 'NOMINAL PADRÃO', NULL, NULL, NULL, NULL)",
};

// A general setting of the current company: from the row the client module holds, or from
// the database when it holds another.
QString configuracaoGeral(const char *campo)
{
    // The row in memory is used only if it belongs to the current company; the module may be
    // holding another company's settings, and its values would be wrong here.
    ClientDataSet *config = DMClient->cdsConfiguracoesGerais;
    const QString nome = QString::fromLatin1(campo);
    if (config->active() && !config->isEmpty()
        && config->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger() == DMClient->idEmpresa_DM)
        return config->fieldByName(nome)->asString().trimmed();
    // A column name cannot be a bound parameter, so it is put into the text with arg; campo must
    // therefore be a fixed name from the code, never typed text. Both ways out trim the value, so
    // callers can compare it directly.
    return serverConnections().Conexao
        ->value(QStringLiteral("select first 1 %1 from CONFIGURACOES_GERAIS where ID_EMPRESA = :pa0")
                    .arg(nome),
                {DMClient->idEmpresa_DM})
        .toString()
        .trimmed();
}

// Puts a page inside a frameless scroll area so that a tall form still fits a small window. The
// area takes ownership of the page, and has no parent itself until the caller adds it to a layout,
// so the result must be added to one.
QWidget *rolavel(QWidget *conteudo)
{
    auto *rolagem = new QScrollArea;
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidget(conteudo);
    return rolagem;
}

} // namespace

// Pages are built first and signals connected last. Adding or renaming tabs can therefore not run
// a show handler while the boxes that handler fills do not exist yet.
TfCadEmpresa::TfCadEmpresa(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadEmpresa"));
    setWindowTitle(QStringLiteral("Empresa"));
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    // The form base works on this dataset for its new, change, cancel and save steps; the
    // overrides below call the base and then bring the NF-e row into line with it.
    setDsPrinc(empresa);
    // The labels are set on the fields of the shared dataset, not on this screen's grid.
    // RAZAOSOCIAL gets one too although it is not among the grid columns below.
    for (const auto &[campo, titulo] :
         {std::pair{"ID", "ID"}, {"NOMEFANTASIA", "Nome Fantasia"}, {"CNPJ", "CNPJ"},
          {"FONE1", "Telefone"}, {"RAZAOSOCIAL", "Razão Social"}})
        empresa->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(titulo));
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA"),
                                   QStringLiteral("CNPJ"), QStringLiteral("FONE1")});

    // Every field sits on the record page's tabs.
    GroupBox1->setVisible(false);
    // The two tabs inherited from the base are reused under new captions; the other two are
    // created here and added after them.
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshCadastroExtra), QStringLiteral("Cadastro"));
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Configura Dados NF-e"));
    {
        auto *l = new QVBoxLayout(tshCadastroExtra);
        l->setContentsMargins(0, 0, 0, 0);
        // The panel is kept as a member because the handlers reach its photo buttons, CNPJ, name
        // and city boxes, and the save asks it for the mandatory checks.
        pnlDados = new TEmpresaDados;
        l->addWidget(rolavel(pnlDados));
    }
    {
        auto *l = new QVBoxLayout(tshHistorio);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(rolavel(buildNFe()));
    }
    tshConfigura_Outros = new QWidget;
    tshConfigura_Outros->setObjectName(QStringLiteral("tshConfigura_Outros"));
    {
        auto *l = new QVBoxLayout(tshConfigura_Outros);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(rolavel(buildOutros()));
    }
    PaginaExtra->addTab(tshConfigura_Outros,
                        QStringLiteral("Configurações NF-e / NFC-e ( Funcional Vendas )"));
    TabTuca = new QWidget;
    TabTuca->setObjectName(QStringLiteral("TabTuca"));
    {
        auto *l = new QVBoxLayout(TabTuca);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(rolavel(buildTuca()));
    }
    PaginaExtra->addTab(TabTuca, QStringLiteral("Configurações NF-e Tuca"));
    // Has to come after tshConfigura_Outros is created, since it is one of the two tabs switched.
    // The screen opens in browsing, where these tabs accept no input.
    habilitaAbas(false);

    // The page is compared by pointer and not by index, so the order of the tabs may change
    // freely. With no current tab the index is -1, widget() gives null and nothing runs. The
    // tshConfigura_Outros page has no branch because its controls are bound to the datasets and
    // need no filling.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget *aba = PaginaExtra->widget(index);
        Handlers::run([&] {
            if (aba == tshCadastroExtra)
                tshCadastroExtraShow();
            else if (aba == tshHistorio)
                tshHistorioShow();
            else if (aba == TabTuca)
                TabTucaShow();
        });
    });
    Handlers::connect(pnlDados->sbInserirFoto, &QToolButton::clicked, this, [this] { sbInserirFotoClick(); });
    Handlers::connect(pnlDados->sbExcluirFoto, &QToolButton::clicked, this, [this] { sbExcluirFotoClick(); });
    Handlers::connect(pnlDados->DBEditCNPJ, &QLineEdit::editingFinished, this, [this] { DBEditCNPJExit(); });
    Handlers::connect(pnlDados->DBEditNome, &QLineEdit::editingFinished, this, [this] { DBEditNomeExit(); });
    // The activated signal comes only from a choice made by the user, so moving to another
    // company, which changes the box from code, does not run the handler.
    Handlers::connect(pnlDados->dblIDMunicipio, &QComboBox::activated, this, [this] { dblIDMunicipioExit(); });
}

TfCadEmpresa::~TfCadEmpresa() = default;

// --- building -------------------------------------------------------------------------------

QLineEdit *TfCadEmpresa::edit(QWidget *parent, const char *name, const char *field, ClientDataSet *ds)
{
    // A line edit tied to one field of the dataset given: the binding carries the text both ways,
    // so these boxes need no code in the show or save steps.
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    FieldBinding::bind(e, ds, QString::fromLatin1(field));
    return e;
}

QLineEdit *TfCadEmpresa::caixaSecreta(QWidget *parent, const char *name, int maxLength)
{
    // Deliberately has no FieldBinding: a binding would put the stored value in the box and write
    // plain text to the record. The text is read once, in ac_salvarExecute, which seals it first.
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(maxLength);
    return e;
}

std::vector<std::pair<QLineEdit *, const char *>> TfCadEmpresa::caixasSecretas() const
{
    // The one list that pairs each secret box with its field; clearing, hints and saving all loop
    // over it, so a new secret needs only a line here. The boxes are made in buildNFe and
    // buildTuca, so it can be called only after both have run.
    return {{DBEditCertSenha, "CERTIFICADO_DIGITAL_SENHA"},
            {DBEditEmailSenha, "EMAIL_SENHA"},
            {DBEditProxySenha, "WEBSERVICE_PROXY_SENHA"},
            {DBEditCSC, "CODIGO_CSC"},
            {DBEditCSCToken, "CODIGO_CSC_IDTOKEN"}};
}

void TfCadEmpresa::limpaSegredos()
{
    // Empties the boxes so that a secret typed for one company cannot be saved into another, then
    // redraws the hints from the row that is now current.
    for (const auto &[caixa, campo] : caixasSecretas())
        caixa->clear();
    mostraSegredosGravados();
}

void TfCadEmpresa::mostraSegredosGravados()
{
    ClientDataSet *nfe = DMClient->cdsNFE_Configuracao;
    // A row being appended counts as present even when the dataset still reports itself empty,
    // hence the second test. Without it the fields of a new company's row would be ignored.
    const bool tem = nfe->active() && (!nfe->isEmpty() || nfe->isEditing());
    for (const auto &[caixa, campo] : caixasSecretas()) {
        // Only whether the field is empty is looked at; the stored text itself never reaches the
        // screen. The hint tells the user that leaving the box blank keeps the value, which is
        // what the save does.
        const bool gravado =
            tem && !nfe->fieldByName(QString::fromLatin1(campo))->asString().isEmpty();
        caixa->setPlaceholderText(gravado ? QStringLiteral("vazia: mantém o valor gravado")
                                          : QString());
    }
}

QWidget *TfCadEmpresa::buildNFe()
{
    // Builds the tab with the general, web service and e-mail settings. Most controls are bound to
    // the NF-e row; the XML folder and the secrets are not, and pass through the methods further
    // down.
    ClientDataSet *ds = DMClient->cdsNFE_Configuracao;
    auto *w = new QWidget;
    auto *grade = new QGridLayout(w);

    auto *geral = new QFormLayout;
    cbVersaoProcessoEmissao = new QComboBox(w);
    cbVersaoProcessoEmissao->setObjectName(QStringLiteral("cbVersaoProcessoEmissao"));
    cbVersaoProcessoEmissao->addItems({QStringLiteral("2.00"), QStringLiteral("3.00"),
                                       QStringLiteral("3.10"), QStringLiteral("4.00")});
    FieldBinding::bind(cbVersaoProcessoEmissao, ds, QStringLiteral("VERSAO_PROCESSO_EMISSAO"));
    geral->addRow(QStringLiteral("Versão do Processo de Emissão"), cbVersaoProcessoEmissao);
    // Not bound: preencheCaminhos fills it through a filter for unusable paths and gravaCaminhos
    // writes it back.
    edt_caminho_salvar_xml = new PathEdit(PathEdit::Mode::Folder, w);
    edt_caminho_salvar_xml->setObjectName(QStringLiteral("edt_caminho_salvar_xml"));
    edt_caminho_salvar_xml->setMaxLength(255);
    geral->addRow(QStringLiteral("Caminho para Salvar o XML"), edt_caminho_salvar_xml);
    lblVincoKeyEmpresa = new QLabel(QStringLiteral("ID Key Empresa - Vinco"), w);
    // The one box of this tab that belongs to the company row and not to the NF-e row, so it is
    // saved with the company.
    DBEditVincoKeyEmpresa = edit(w, "DBEditVincoKeyEmpresa", "VINCO_IDKEYEMPRESA", DMClient->cdsEmpresa);
    geral->addRow(lblVincoKeyEmpresa, DBEditVincoKeyEmpresa);
    DBEditCSCToken = caixaSecreta(w, "DBEditCSCToken", 50);
    DBEditCSC = caixaSecreta(w, "DBEditCSC", 50);
    geral->addRow(QStringLiteral("Código CSC Token NFC-e"), DBEditCSCToken);
    geral->addRow(QStringLiteral("ID CSC NFC-e"), DBEditCSC);
    grade->addLayout(geral, 0, 0, 1, 2);

    // The captions and the stored values are matched by position, so both lists need the same
    // length and order: choosing the second item, "2 - Paisagem", stores "2" in
    // FORMATO_IMPRESSAO_DANFE.
    auto radio = [&](const char *name, const QString &caption, const QStringList &itens,
                     const char *field, const QStringList &valores) {
        auto *rg = new RadioGroup(caption, w);
        rg->setObjectName(QString::fromLatin1(name));
        rg->setItems(itens);
        FieldBinding::bind(rg, ds, QString::fromLatin1(field), valores);
        return rg;
    };
    rgFormatoDanfe = radio("rgFormatoDanfe", QStringLiteral(" Formato DANFE "),
                           {QStringLiteral("1 - Retrato"), QStringLiteral("2 - Paisagem")},
                           "FORMATO_IMPRESSAO_DANFE", {QStringLiteral("1"), QStringLiteral("2")});
    rgProcessoEmissao = radio("rgProcessoEmissao", QStringLiteral(" Processo de Emissão "),
                              {QStringLiteral("1 - Normal"), QStringLiteral("2 - Complementar"),
                               QStringLiteral("3 - Ajuste")},
                              "PROCESSO_EMISSAO",
                              {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // Here the stored values start at 0, unlike the two groups before it: the first item stores
    // "0" and the second "1".
    rgTipoEmissao = radio("rgTipoEmissao", QStringLiteral(" Tipo de Emissão "),
                          {QStringLiteral("0 - Entrada"), QStringLiteral("1 - Saída")}, "TIPO_EMISSAO",
                          {QStringLiteral("0"), QStringLiteral("1")});
    auto *radios = new QHBoxLayout;
    radios->addWidget(rgFormatoDanfe);
    radios->addWidget(rgProcessoEmissao);
    radios->addWidget(rgTipoEmissao);
    grade->addLayout(radios, 1, 0, 1, 2);

    auto *web = new QFormLayout;
    cbWebServiceUF = new QComboBox(w);
    cbWebServiceUF->setObjectName(QStringLiteral("cbWebServiceUF"));
    cbWebServiceUF->addItems({"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS",
                              "MT", "PA", "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC",
                              "SE", "SP", "TO"});
    FieldBinding::bind(cbWebServiceUF, ds, QStringLiteral("WEBSERVICE_UF"));
    web->addRow(QStringLiteral("UF"), cbWebServiceUF);
    DBEditProxyHost = edit(w, "DBEditProxyHost", "WEBSERVICE_PROXY_HOST", ds);
    DBEditProxyPorta = edit(w, "DBEditProxyPorta", "WEBSERVICE_PROXY_PORTA", ds);
    DBEditProxyUsuario = edit(w, "DBEditProxyUsuario", "WEBSERVICE_PROXY_USUARIO", ds);
    DBEditProxySenha = caixaSecreta(w, "DBEditProxySenha", 100);
    web->addRow(QStringLiteral("Proxy Host"), DBEditProxyHost);
    web->addRow(QStringLiteral("Proxy Porta"), DBEditProxyPorta);
    web->addRow(QStringLiteral("Proxy Usuário"), DBEditProxyUsuario);
    web->addRow(QStringLiteral("Proxy Senha"), DBEditProxySenha);
    rgAmbiente = radio("rgAmbiente", QStringLiteral(" Ambiente "),
                       {QStringLiteral("0 - Homologação"), QStringLiteral("1 - Produção")},
                       "WEBSERVICE_AMBIENTE", {QStringLiteral("0"), QStringLiteral("1")});
    // Stores a letter and not the position: "Sim" gives S and "Não" gives N.
    rgVisualizar = radio("rgVisualizar", QStringLiteral(" Visualizar Mensagens "),
                         {QStringLiteral("Sim"), QStringLiteral("Não")}, "WEBSERVICE_VISUALIZAR",
                         {QStringLiteral("S"), QStringLiteral("N")});
    auto *wsRadios = new QHBoxLayout;
    wsRadios->addWidget(rgAmbiente);
    wsRadios->addWidget(rgVisualizar);
    web->addRow(wsRadios);
    grade->addWidget(grupo(w, QStringLiteral("  Web Service  "), web), 2, 0);

    auto *email = new QFormLayout;
    DBEditSMTP = edit(w, "DBEditSMTP", "EMAIL_SERVIDOR_SMTP", ds);
    DBEditEmailPorta = edit(w, "DBEditEmailPorta", "EMAIL_PORTA", ds);
    DBEditEmailUsuario = edit(w, "DBEditEmailUsuario", "EMAIL_USUARIO", ds);
    DBEditEmailSenha = caixaSecreta(w, "DBEditEmailSenha", 100);
    DBEditEmailAssunto = edit(w, "DBEditEmailAssunto", "EMAIL_ASSUNTO", ds);
    DBMemoEmailTexto = new QPlainTextEdit(w);
    DBMemoEmailTexto->setObjectName(QStringLiteral("DBMemoEmailTexto"));
    DBMemoEmailTexto->setMaximumHeight(70);
    FieldBinding::bind(DBMemoEmailTexto, ds, QStringLiteral("EMAIL_TEXTO"));
    DBCheckBoxEmailSSL = new QCheckBox(QStringLiteral("Autenticação SSL"), w);
    DBCheckBoxEmailSSL->setObjectName(QStringLiteral("DBCheckBoxEmailSSL"));
    FieldBinding::bind(DBCheckBoxEmailSSL, ds, QStringLiteral("EMAIL_AUTENTICA_SSL"));
    email->addRow(QStringLiteral("Servidor SMTP"), DBEditSMTP);
    email->addRow(QStringLiteral("Porta"), DBEditEmailPorta);
    email->addRow(QStringLiteral("Usuário"), DBEditEmailUsuario);
    email->addRow(QStringLiteral("Senha"), DBEditEmailSenha);
    email->addRow(QStringLiteral("Assunto"), DBEditEmailAssunto);
    email->addRow(QStringLiteral("Texto"), DBMemoEmailTexto);
    email->addRow(DBCheckBoxEmailSSL);
    grade->addWidget(grupo(w, QStringLiteral("  E-mail  "), email), 2, 1);
    grade->setRowStretch(3, 1);

    // Sends the typed folder to the record as soon as the box is left. gravaCaminhos also reads
    // boxes made in buildTuca, which is fine because the signal can only come once the screen is
    // in use.
    Handlers::connect(edt_caminho_salvar_xml->edit(), &QLineEdit::editingFinished, this, [this] {
        gravaCaminhos();
    });
    return w;
}

QWidget *TfCadEmpresa::buildOutros()
{
    // This tab mixes both datasets: the regime, rates, country and CNAE are fields of the company,
    // while the use flags, the default note text and the keys are fields of the NF-e row.
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    ClientDataSet *nfe = DMClient->cdsNFE_Configuracao;
    auto *w = new QWidget;
    auto *grade = new QGridLayout(w);
    DBRadioGroupTipoRegime = new RadioGroup(QStringLiteral(" Tipo do Regime ( CRT ): "), w);
    DBRadioGroupTipoRegime->setObjectName(QStringLiteral("DBRadioGroupTipoRegime"));
    DBRadioGroupTipoRegime->setItems({QStringLiteral("Simples Nacional"),
                                      QStringLiteral("Simples Nacional - Excesso sublimite da receita Bruta"),
                                      QStringLiteral("Regime Normal")});
    // The letters S, P and R are what the record keeps; ac_salvarExecute derives the CRT field
    // from them as 1, 2 and 3, so a new item here needs a new case there.
    FieldBinding::bind(DBRadioGroupTipoRegime, empresa, QStringLiteral("TIPO_REGIME"),
                       {QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("R")});
    // Another regime chosen while the company is typed brings its PIS and COFINS rates (after
    // the binding has written the regime into the record).
    Handlers::connect(DBRadioGroupTipoRegime, &RadioGroup::itemIndexChanged, this,
                      [] { TEmpresaDados::AliquotasDoRegime(); });
    grade->addWidget(DBRadioGroupTipoRegime, 0, 0);

    auto *aliquotas = new QFormLayout;
    DBEditAliqICMS = edit(w, "DBEditAliqICMS", "ALIQUOTA_ICMS", empresa);
    DBEditAliqPIS = edit(w, "DBEditAliqPIS", "ALIQUOTA_PIS", empresa);
    DBEditAliqCOFINS = edit(w, "DBEditAliqCOFINS", "ALIQUOTA_COFINS", empresa);
    DBEditNomePais = edit(w, "DBEditNomePais", "NOME_PAIS", empresa);
    DBEditCodigoPais = edit(w, "DBEditCodigoPais", "CODIGO_PAIS", empresa);
    DBEditCNAE = edit(w, "DBEditCNAE", "CNAE", empresa);
    aliquotas->addRow(QStringLiteral("ICMS praticado"), DBEditAliqICMS);
    aliquotas->addRow(QStringLiteral("Alíquota PIS"), DBEditAliqPIS);
    aliquotas->addRow(QStringLiteral("Alíquota COFINS"), DBEditAliqCOFINS);
    aliquotas->addRow(QStringLiteral("País"), DBEditNomePais);
    aliquotas->addRow(QStringLiteral("Código do País"), DBEditCodigoPais);
    aliquotas->addRow(QStringLiteral("CNAE"), DBEditCNAE);
    grade->addLayout(aliquotas, 0, 1);

    // A shorter version of the helper in buildNFe: every group it makes is a yes or no question,
    // so captions and the S and N values are fixed.
    auto radio = [&](const char *name, const QString &caption, const char *field) {
        auto *rg = new RadioGroup(caption, w);
        rg->setObjectName(QString::fromLatin1(name));
        rg->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
        FieldBinding::bind(rg, nfe, QString::fromLatin1(field), {QStringLiteral("S"), QStringLiteral("N")});
        return rg;
    };
    DBRadioGroup_Usar_NFCe = radio("DBRadioGroup_Usar_NFCe",
                                   QStringLiteral(" Usar NFC-e na venda ao Cliente :"), "USAR_NFCE");
    DBRadioGroup_Usar_NFe_Direto = radio("DBRadioGroup_Usar_NFe_Direto",
                                         QStringLiteral("Usar NF-e direto ( sem integração ) :"),
                                         "USAR_NFE_DIRETO");
    auto *usos = new QHBoxLayout;
    usos->addWidget(DBRadioGroup_Usar_NFCe);
    usos->addWidget(DBRadioGroup_Usar_NFe_Direto);
    grade->addLayout(usos, 1, 0, 1, 2);

    DBMemoInfoCompl = new QPlainTextEdit(w);
    DBMemoInfoCompl->setObjectName(QStringLiteral("DBMemoInfoCompl"));
    DBMemoInfoCompl->setMaximumHeight(70);
    FieldBinding::bind(DBMemoInfoCompl, nfe, QStringLiteral("INFO_COMPL_PADRAO"));
    auto *info = new QVBoxLayout;
    info->addWidget(DBMemoInfoCompl);
    grade->addWidget(grupo(w, QStringLiteral("  Informação Complementar padrão da NF-e  "), info), 2, 0,
                     1, 2);

    auto *chaves = new QFormLayout;
    // These boxes are not kept as members because no code touches them again: the bindings move
    // their values, and they are hidden together through their group box.
    chaves->addRow(QStringLiteral("ID Key NF-e"), edit(w, "DBEditKeyNFe", "VINCO_IDKEYSISTEMA_NFE", nfe));
    chaves->addRow(QStringLiteral("ID Key NFC-e"), edit(w, "DBEditKeyNFCe", "VINCO_IDKEYSISTEMA_NFCE", nfe));
    chaves->addRow(QStringLiteral("ID Key Devoluções / Entrada"),
                   edit(w, "DBEditKeyNFSaida", "VINCO_IDKEYSISTEMA_NFSAIDA", nfe));
    chaves->addRow(QStringLiteral("ID Key CC-e"), edit(w, "DBEditKeyCCe", "VINCO_IDKEYSISTEMA_CCE", nfe));
    chaves->addRow(QStringLiteral("ID Key CC-e Saída"),
                   edit(w, "DBEditKeyCCeSaida", "VINCO_IDKEYSISTEMA_CCE_SAIDA", nfe));
    // Kept as a member so that tshCadastroExtraShow can hide all the keys at once when the
    // company's emission does not use them.
    gbVincoKeys = grupo(w, QStringLiteral("  Vinco - ID Key Sistemas  "), chaves);
    gbVincoKeys->setObjectName(QStringLiteral("gbVincoKeys"));
    grade->addWidget(gbVincoKeys, 3, 0, 1, 2);
    auto *aviso = new QLabel(QStringLiteral("O CF-e S@T é ligado em cada estação de trabalho, na aba "
                                            "NF-e das Configurações Locais."),
                             w);
    aviso->setStyleSheet(QStringLiteral("color: #a00000;"));
    grade->addWidget(aviso, 4, 0, 1, 2);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(5, 1);
    return w;
}

QWidget *TfCadEmpresa::buildTuca()
{
    // Builds the tab of the system's own emission: certificate, folders and libraries. The path
    // and library boxes start empty and are filled by TabTucaShow each time the tab is opened.
    ClientDataSet *nfe = DMClient->cdsNFE_Configuracao;
    auto *w = new QWidget;
    auto *grade = new QGridLayout(w);
    auto *certificado = new QFormLayout;
    DBEditCertSerie = edit(w, "DBEditCertSerie", "CERTIFICADO_DIGITAL_SERIE", nfe);
    DBEditCertSenha = caixaSecreta(w, "DBEditCertSenha", 100);
    // Makes an unbound path box of at most 255 characters and hooks it to gravaCaminhos, so every
    // path made through it reaches the record when the user leaves the box.
    auto caminho = [&](const char *name, PathEdit::Mode modo, const QString &filtro = QString()) {
        auto *p = new PathEdit(modo, w, filtro);
        p->setObjectName(QString::fromLatin1(name));
        p->setMaxLength(255);
        Handlers::connect(p->edit(), &QLineEdit::editingFinished, this, [this] { gravaCaminhos(); });
        return p;
    };
    edt_caminho_certificado_digital = caminho("edt_caminho_certificado_digital", PathEdit::Mode::File,
                                              QStringLiteral("Certificado (*.pfx)"));
    // The button belongs to the path box; it is only given a second name here so that its click
    // can be handled by this screen.
    SpeedButton1 = edt_caminho_certificado_digital->button();
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    edt_caminho_logomarca = caminho("edt_caminho_logomarca", PathEdit::Mode::File);
    sbbtnLogoMarca = edt_caminho_logomarca->button();
    sbbtnLogoMarca->setObjectName(QStringLiteral("sbbtnLogoMarca"));
    // The two file buttons say when nothing was chosen.
    QObject::disconnect(SpeedButton1, &QToolButton::clicked, nullptr, nullptr);
    QObject::disconnect(sbbtnLogoMarca, &QToolButton::clicked, nullptr, nullptr);
    // These must follow the disconnects, which drop every receiver of the clicked signal:
    // connected earlier, they would be removed as well. From here on the handlers call choose()
    // themselves and can tell a cancelled dialog.
    Handlers::connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    Handlers::connect(sbbtnLogoMarca, &QToolButton::clicked, this, [this] { sbbtnLogoMarcaClick(); });
    edt_caminho_schema = caminho("edt_caminho_schema", PathEdit::Mode::Folder);
    edt_caminho_arquivo_danfe = caminho("edt_caminho_arquivo_danfe", PathEdit::Mode::Folder);
    edt_caminho_salvar_pdf = caminho("edt_caminho_salvar_pdf", PathEdit::Mode::Folder);
    certificado->addRow(QStringLiteral("Serie do Certificado Digital"), DBEditCertSerie);
    certificado->addRow(QStringLiteral("Senha do Certificado"), DBEditCertSenha);
    certificado->addRow(QStringLiteral("Arquivo do Certificado"), edt_caminho_certificado_digital);
    grade->addWidget(grupo(w, QStringLiteral("  Certificado Digital  "), certificado), 0, 0);

    auto *pastas = new QFormLayout;
    pastas->addRow(QStringLiteral("Logomarca"), edt_caminho_logomarca);
    pastas->addRow(QStringLiteral("Schemas"), edt_caminho_schema);
    pastas->addRow(QStringLiteral("Arquivo DANFE"), edt_caminho_arquivo_danfe);
    pastas->addRow(QStringLiteral("Salvar PDF"), edt_caminho_salvar_pdf);
    DBCheckBoxSalvarXML = new QCheckBox(QStringLiteral("Salvar XML"), w);
    DBCheckBoxSalvarXML->setObjectName(QStringLiteral("DBCheckBoxSalvarXML"));
    FieldBinding::bind(DBCheckBoxSalvarXML, nfe, QStringLiteral("SALVAR_XML"));
    pastas->addRow(DBCheckBoxSalvarXML);
    grade->addWidget(grupo(w, QStringLiteral("  Arquivos  "), pastas), 1, 0);

    auto *libs = new QFormLayout;
    // The lists are left without items here; preencheBibliotecas supplies them and selects the
    // stored position.
    auto lista = [&](const char *name) {
        auto *c = new QComboBox(w);
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumWidth(200);
        return c;
    };
    cbSSLLib = lista("cbSSLLib");
    cbCryptLib = lista("cbCryptLib");
    cbHttpLib = lista("cbHttpLib");
    cbXmlSignLib = lista("cbXmlSignLib");
    cbSSLType = lista("cbSSLType");
    cbSSLType->setToolTip(QStringLiteral("Depende de configuração de  SSL.HttpLib"));
    libs->addRow(QStringLiteral("SSL Lib"), cbSSLLib);
    libs->addRow(QStringLiteral("Crypt Lib"), cbCryptLib);
    libs->addRow(QStringLiteral("Http Lib"), cbHttpLib);
    libs->addRow(QStringLiteral("XML Sign Lib"), cbXmlSignLib);
    libs->addRow(QStringLiteral("SSL Type"), cbSSLType);
    grade->addWidget(grupo(w, QStringLiteral("  Bibliotecas  "), libs), 0, 1, 2, 1);
    grade->setColumnStretch(0, 1);
    grade->setRowStretch(2, 1);
    return w;
}

// --- states -------------------------------------------------------------------------------------

void TfCadEmpresa::habilitaAbas(bool sim)
{
    // Only these two tabs are switched. The TabTuca page is not, as it is shown or hidden by the
    // emission setting and checks the editing state itself when opened.
    tshHistorio->setEnabled(sim);
    tshConfigura_Outros->setEnabled(sim);
}

void TfCadEmpresa::selecionaConfigNFe()
{
    // Loads the NF-e row of the company the list stands on. It is called from tab handlers, so it
    // can run many times and also in the middle of an edit.
    ClientDataSet *nfe = DMClient->cdsNFE_Configuracao;
    // A row typed here (a new company's, or one being changed) is not thrown away.
    if (nfe->active() && nfe->isEditing())
        return;
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    if (!empresa->active() || empresa->isEmpty())
        return;
    // The text is appended to an existing condition, which is why it begins with " and". For
    // company 7 it is " and ID_EMPRESA=7"; the value is an integer, so nothing typed enters the
    // SQL.
    DMClient->Selecionar_Config_NFe(QStringLiteral(" and ID_EMPRESA=")
                                    + QString::number(empresa->fieldByName(QStringLiteral("ID"))->asInteger()));
}

void TfCadEmpresa::preencheCaminhos()
{
    // Copies the six paths from the record to the boxes. It must run again whenever another NF-e
    // row is loaded or started, or the boxes would keep the last company's paths and gravaCaminhos
    // would write those into the new row.
    ClientDataSet *nfe = DMClient->cdsNFE_Configuracao;
    const bool tem = nfe->active() && (!nfe->isEmpty() || nfe->isEditing());
    // A path of the Windows program names nothing here: it shows as not set.
    auto valor = [&](const char *campo) {
        return tem ? TConfiguracao_NFe_NFCe::caminhoGravado(
                         nfe->fieldByName(QString::fromLatin1(campo))->asString())
                   : QString();
    };
    // An XML or PDF folder not set is the installation's own, which the boxes show faintly.
    edt_caminho_salvar_xml->edit()->setPlaceholderText(TConfiguracao_NFe_NFCe::pastaXML(QString()));
    // The hints are asked for with an empty path, which gives the installation's default. A hint
    // is not text, so gravaCaminhos still stores an empty value and the company goes on following
    // the default.
    edt_caminho_salvar_pdf->edit()->setPlaceholderText(TConfiguracao_NFe_NFCe::pastaPDF(QString()));
    edt_caminho_salvar_xml->setText(valor("CAMINHO_SALVAR_XML"));
    edt_caminho_schema->setText(valor("CAMINHO_SCHEMAS"));
    edt_caminho_arquivo_danfe->setText(valor("CAMINHO_ARQUIVO_DANFE"));
    edt_caminho_salvar_pdf->setText(valor("CAMINHO_SALVAR_PDF"));
    edt_caminho_certificado_digital->setText(valor("CERTIFICADO_DIGITAL_CAMINHO"));
    edt_caminho_logomarca->setText(valor("CAMINHO_LOGOMARCA"));
    // The secret hints depend on the same row, so they are refreshed along with the paths.
    mostraSegredosGravados();
}

void TfCadEmpresa::gravaCaminhos()
{
    // The counterpart of preencheCaminhos. While browsing it does nothing, so leaving a box
    // without an edit in progress cannot change or dirty the row.
    ClientDataSet *nfe = DMClient->cdsNFE_Configuracao;
    if (!nfe->active() || !nfe->isEditing())
        return;
    // All six are written whichever box called, so the boxes must already hold this row's paths. A
    // stored path that was shown as not set goes back as empty unless something was typed in its
    // place.
    const std::pair<const char *, PathEdit *> caminhos[] = {
        {"CAMINHO_ARQUIVO_DANFE", edt_caminho_arquivo_danfe},
        {"CERTIFICADO_DIGITAL_CAMINHO", edt_caminho_certificado_digital},
        {"CAMINHO_LOGOMARCA", edt_caminho_logomarca},
        {"CAMINHO_SALVAR_PDF", edt_caminho_salvar_pdf},
        {"CAMINHO_SCHEMAS", edt_caminho_schema},
        {"CAMINHO_SALVAR_XML", edt_caminho_salvar_xml},
    };
    for (const auto &[campo, edit] : caminhos)
        nfe->fieldByName(QString::fromLatin1(campo))->setAsString(edit->text());
}

void TfCadEmpresa::preencheBibliotecas()
{
    // The record keeps the position in the list and not the name: "libOpenSSL" is 1 in the first
    // list and "cryWinCrypt" is 3 in the second. Reordering or inserting items would change the
    // meaning of values already stored; new ones belong at the end.
    const std::pair<QComboBox *, QStringList> listas[] = {
        {cbSSLLib, {"libNone", "libOpenSSL", "libCapicom", "libCapicomDelphiSoap", "libWinCrypt", "libCustom"}},
        {cbCryptLib, {"cryNone", "cryOpenSSL", "cryCapicom", "cryWinCrypt"}},
        {cbHttpLib, {"httpNone", "httpWinINet", "httpWinHttp", "httpOpenSSL", "httpIndy"}},
        {cbXmlSignLib, {"xsNone", "xsXmlSec", "xsMsXml", "xsMsXmlCapicom", "xsLibXml2"}},
        {cbSSLType, {"LT_all", "LT_SSLv2", "LT_SSLv3", "LT_TLSv1", "LT_TLSv1_1", "LT_TLSv1_2", "LT_SSHv2"}},
    };
    // Runs parallel to the lists above: entry i names the field of list i, so both must be changed
    // together.
    const char *const campos[] = {"SSLLIB", "CRYPTLIB", "HTTPLIB", "XMLSIGNLIB", "SSLTYPE"};
    ClientDataSet *nfe = DMClient->cdsNFE_Configuracao;
    const bool tem = nfe->active() && (!nfe->isEmpty() || nfe->isEditing());
    for (size_t i = 0; i < std::size(listas); ++i) {
        QComboBox *c = listas[i].first;
        // The method runs at each opening of the tab; without the clear the items would pile up
        // and the positions past the first copy would mean nothing.
        c->clear();
        c->addItems(listas[i].second);
        const Field *f = tem ? nfe->findField(QString::fromLatin1(campos[i])) : nullptr;
        // A null field or no row selects nothing (-1), which differs from 0, a real choice such as
        // "libNone". The save relies on the resulting empty text to know that there is no choice
        // to store.
        c->setCurrentIndex(f && !f->isNull() ? f->asInteger() : -1);
    }
}

// --- handlers ---------------------------------------------------------------------------------

void TfCadEmpresa::FormShow()
{
    // The base prepares the screen first. The city list is shared through DMClient, so it is
    // opened only if nothing else has done so.
    TfFormBase::FormShow();
    if (!DMClient->cdsMunicipio->active())
        DMClient->cdsMunicipio->open();
}

void TfCadEmpresa::ac_incluirExecute()
{
    // The base step starts the company row and comes first, because the ID read just below is
    // taken from that row and becomes the key of the NF-e row.
    TfFormBase::ac_incluirExecute();
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    const QVariant id = empresa->fieldByName(QStringLiteral("ID"))->value();
    ClientDataSet *nfe = DMClient->cdsNFE_Configuracao;
    // Either way the dataset ends up active and without pending changes, as append needs. When
    // closed it is opened with " and 1=0", a condition no row meets, which brings the fields
    // without any data.
    if (nfe->active())
        nfe->cancelUpdates();
    else
        DMClient->Selecionar_Config_NFe(QStringLiteral(" and 1=0"));
    nfe->append();
    // The NF-e row takes the company's ID as its own key too, so company 12 has settings row 12
    // with ID_EMPRESA 12.
    nfe->fieldByName(QStringLiteral("ID"))->setValue(id);
    nfe->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(id);
    habilitaAbas(true);
    // A new company starts as active and under regime S; both are only defaults and can be changed
    // before saving.
    empresa->fieldByName(QStringLiteral("TIPO_REGIME"))->setAsString(QStringLiteral("S"));
    empresa->fieldByName(QStringLiteral("ATIVO"))->setAsString(QStringLiteral("S"));
    // Comes after the append so that the boxes read the new row and lose the paths of the company
    // seen before.
    preencheCaminhos();
    limpaSegredos();
    pnlDados->DBEditNome->setFocus();
}

void TfCadEmpresa::ac_alterarExecute()
{
    // The base decides whether the change may start. If the company is not in edit afterwards, the
    // method leaves before it touches the NF-e row.
    TfFormBase::ac_alterarExecute();
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    if (!empresa->isEditing())
        return;
    const int id = empresa->fieldByName(QStringLiteral("ID"))->asInteger();
    ClientDataSet *nfe = DMClient->cdsNFE_Configuracao;
    // The row is read again from the database before being edited, so the edit starts from what is
    // stored for this company. A false result with the dataset active is taken to mean that no row
    // exists.
    if (DMClient->Selecionar_Config_NFe(QStringLiteral(" and ID_EMPRESA=") + QString::number(id))) {
        nfe->edit();
    } else if (nfe->active()) {
        // A company that never had NF-e settings gets its row now, keyed as a new one's.
        nfe->append();
        nfe->fieldByName(QStringLiteral("ID"))->setValue(id);
        nfe->fieldByName(QStringLiteral("ID_EMPRESA"))->setValue(id);
    }
    // The tabs are opened only once the NF-e row is in edit, since their bound controls write
    // straight to it.
    habilitaAbas(true);
    preencheCaminhos();
    // The stored secrets are never shown back: an empty box keeps them.
    limpaSegredos();
    // Companies saved without a regime get S, so that one item of the group is selected. It is
    // only a change in the record under edit: cancelling drops it.
    Field *regime = empresa->fieldByName(QStringLiteral("TIPO_REGIME"));
    if (regime->asString().trimmed().isEmpty())
        regime->setAsString(QStringLiteral("S"));
}

void TfCadEmpresa::ac_cancelarExecute()
{
    // The base undoes the company row only; the NF-e row is a separate dataset and its pending
    // changes have to be dropped here, or a later save could send them.
    TfFormBase::ac_cancelarExecute();
    ClientDataSet *nfe = DMClient->cdsNFE_Configuracao;
    if (nfe->active())
        nfe->cancelUpdates();
    // Runs after the cancel so that the hints describe the stored row again and not the abandoned
    // one.
    limpaSegredos();
    habilitaAbas(false);
}

void TfCadEmpresa::tshCadastroExtraShow()
{
    // Besides loading the row, this handler decides which emission settings are on view, so it
    // acts on controls of other tabs too.
    selecionaConfigNFe();
    // The setting is the current company's, not that of the company on screen. Text that is empty
    // or not a number converts to 0 and counts as the outside integrator; "1", for example, hides
    // the keys and shows the TabTuca page.
    const QString forma = configuracaoGeral("FORMA_EMITIR_NFE");
    // The outside integrator's keys serve its emission only; the system's own stack has its
    // certificate and library tab.
    const bool integrador = forma.trimmed().toInt() == 0;
    DBEditVincoKeyEmpresa->setVisible(integrador);
    lblVincoKeyEmpresa->setVisible(integrador);
    gbVincoKeys->setVisible(integrador);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(TabTuca), !integrador);
}

void TfCadEmpresa::tshHistorioShow()
{
    // The other controls of this tab are bound, so only the unbound paths and the secret hints
    // need filling.
    preencheCaminhos();
}

void TfCadEmpresa::TabTucaShow()
{
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    ClientDataSet *nfe = DMClient->cdsNFE_Configuracao;
    // While browsing this fetches the row of the company on screen; during an edit it returns at
    // once and the typed values stay.
    selecionaConfigNFe();
    // Changes go in only while the company itself is being inserted or changed.
    if (empresa->isEditing()) {
        // If the company is being changed but its NF-e row is not in edit, the row is put there
        // now; otherwise gravaCaminhos would ignore what is typed on this tab.
        if (nfe->active() && !nfe->isEmpty() && !nfe->isEditing())
            nfe->edit();
        habilitaAbas(true);
        Field *regime = empresa->fieldByName(QStringLiteral("TIPO_REGIME"));
        if (regime->asString().trimmed().isEmpty())
            regime->setAsString(QStringLiteral("S"));
    }
    // Both fills come last because they read the row that the steps above loaded or put into edit.
    // Paths typed earlier are not lost: they went to the record when their box was left.
    preencheCaminhos();
    preencheBibliotecas();
}

void TfCadEmpresa::DBEditCNPJExit()
{
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    // Leaving the box while browsing checks nothing, and a CNPJ that fails its own check is not
    // looked up, so the search for duplicates only sees numbers that passed.
    if (!empresa->isEditing() || !pnlDados->VerificaCNPJ())
        return;
    // Another company with the same CNPJ is told, not refused.
    if (customersData().LocalizaDocPessoaDinamico(QStringLiteral("EMPRESA"), QStringLiteral("ID,NOMEFANTASIA"),
                                                  QStringLiteral("CNPJ"),
                                                  empresa->fieldByName(QStringLiteral("CNPJ"))->asString(),
                                                  empresa->fieldByName(QStringLiteral("ID"))->asInteger(),
                                                  QString()))
        pnlDados->DBEditCNPJ->setFocus();
}

void TfCadEmpresa::DBEditNomeExit()
{
    pnlDados->CopiaNomeParaRazao();
}

void TfCadEmpresa::dblIDMunicipioExit()
{
    pnlDados->CopiaUFdoMunicipio();
}

void TfCadEmpresa::SpeedButton1Click()
{
    // A cancelled dialog ends here, before gravaCaminhos, so the record is not written to.
    if (!edt_caminho_certificado_digital->choose()) {
        Messages::information(QStringLiteral("Nenhum arquivo digital foi selecionado."));
        return;
    }
    // The editingFinished signal comes from Enter or from leaving the box, not from a file picked
    // with the button, so the path has to be stored explicitly.
    gravaCaminhos();
}

void TfCadEmpresa::sbbtnLogoMarcaClick()
{
    if (!edt_caminho_logomarca->choose()) {
        Messages::information(QStringLiteral("Nenhum arquivo foi selecionado."));
        return;
    }
    // As with the certificate: a path picked with the button does not raise editingFinished and
    // must be written here.
    gravaCaminhos();
}

void TfCadEmpresa::sbInserirFotoClick()
{
    // The save action being enabled serves as the test for insert or change mode; outside it the
    // record would not accept a new logo.
    if (!ac_salvar->isEnabled()) {
        Messages::warning(kAtencao + QStringLiteral("Para inserir foto tem que estar em mode de "
                                                    "Inclusão/Alteração."));
        return;
    }
    pnlDados->InserirLogo();
}

void TfCadEmpresa::sbExcluirFotoClick()
{
    // The same test as for inserting: the logo is a field of the company, so it can be removed
    // only while the record is being edited.
    if (!ac_salvar->isEnabled()) {
        Messages::warning(kAtencao + QStringLiteral("Para inserir foto tem que estar em mode de "
                                                    "Inclusão/Alteração."));
        return;
    }
    pnlDados->ExcluirLogo();
}

void TfCadEmpresa::criaPastas(const QString &raiz)
{
    // Without a folder of its own (or with one of the Windows program) the company's tree is
    // made in the installation's XML folder, the one its documents are saved to.
    const QString base = IncluiBarraFinal(TConfiguracao_NFe_NFCe::pastaXML(raiz));
    // The folder name is joined directly, which is why the base must end with a separator:
    // "/dados/xml/" plus "CCe" gives "/dados/xml/CCe". mkpath creates missing parents and also
    // succeeds when the folder exists, so each save can repeat this. A failure is reported for
    // that folder, and the loop and the save go on.
    for (const char *pasta : {"Cancelado", "CCe", "Inutilizado", "DPEC", "Evento_Log"}) {
        const QString caminho = base + QString::fromLatin1(pasta);
        if (!QDir().mkpath(caminho))
            Messages::warning(kAtencao + QStringLiteral("Não foi possível criar a pasta %1.").arg(caminho));
    }
}

void TfCadEmpresa::ac_salvarExecute()
{
    // The order below matters: everything that can refuse the save comes before the first write,
    // the company is written before the NF-e row that refers to it, and the seeding of a new
    // company comes last.
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    ClientDataSet *nfe = DMClient->cdsNFE_Configuracao;
    if (!empresa->isEditing())
        return;
    // Changing the tab can run tshCadastroExtraShow, which looks for the NF-e row again; this does
    // not disturb the save, since selecionaConfigNFe leaves a row under edit as it is.
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    pnlDados->VerificaObrigatorios(DBRadioGroupTipoRegime);
    const QString regime = empresa->fieldByName(QStringLiteral("TIPO_REGIME"))->asString().trimmed();

    // The secrets typed are sealed before anything is written: a key file that cannot be made
    // stops the save here, with the record page as it was.
    std::vector<std::pair<const char *, QString>> segredos;
    // A box left empty adds nothing to the list, and the field later keeps its stored value. Only
    // sealed text is collected, so the plain secret goes no further than this block.
    try {
        for (const auto &[caixa, campo] : caixasSecretas())
            if (!caixa->text().isEmpty())
                segredos.emplace_back(campo, StoredSecrets::seal(caixa->text()));
    } catch (const Error &e) {
        Messages::warning(kAtencao + e.message());
        return;
    }

    // Taken once, so that the registration date and the change date of an insert agree even if the
    // save runs across midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    // Has to be read before the save, which ends the insert state. The second test covers a new
    // row that was posted locally but not yet applied and is now in edit: its state is no longer
    // Insert, but the database still does not have it.
    const bool inserindo = empresa->state() == DataSetState::Insert
                           || empresa->updateStatus() == UpdateStatus::Inserted;
    // The registration date is the insert's; a change only moves the change date.
    if (inserindo)
        empresa->fieldByName(QStringLiteral("DTCADASTRO"))->setValue(agora.date());
    empresa->fieldByName(QStringLiteral("DATA_ALT"))->setValue(agora);
    // S gives "1", P gives "2" and whatever else the field holds, R included, gives "3". It is
    // derived at each save, so the two fields cannot drift apart.
    empresa->fieldByName(QStringLiteral("CRT"))
        ->setAsString(regime == QLatin1String("S") ? QStringLiteral("1")
                      : regime == QLatin1String("P") ? QStringLiteral("2")
                                                     : QStringLiteral("3"));
    // Kept now because the dataset may stand on another row once the base has saved.
    const int idNova = empresa->fieldByName(QStringLiteral("ID"))->asInteger();

    // A loaded row that is not yet in edit is put there, so paths and secrets typed are stored
    // whichever tab was visited. An empty or closed dataset is left alone, and the block below is
    // skipped.
    if (nfe->active() && !nfe->isEditing() && !nfe->isEmpty())
        nfe->edit();

    // The destructor closes the progress window on every way out, including an exception from one
    // of the writes. It is declared before the window is started so that the start itself is
    // covered as well.
    struct FimDaEspera
    {
        ~FimDaEspera() { EncerrarScreenProgress(); }
    } fim;
    IniciarScreenProgress();
    // Lets pending events run so that the progress window can be painted before the writes keep
    // the thread busy.
    EventWait::processEventsFor(EventWait::showPauseMs / 2);

    const bool temNFe = nfe->active() && nfe->isEditing();
    if (temNFe) {
        gravaCaminhos();
        // The library lists have no text until the TabTuca page has been opened, and their index
        // is then -1. Without this test, saving from another tab would replace all five stored
        // choices with -1.
        if (!cbSSLLib->currentText().isEmpty()) {
            const std::pair<const char *, QComboBox *> libs[] = {
                {"SSLLIB", cbSSLLib}, {"CRYPTLIB", cbCryptLib}, {"HTTPLIB", cbHttpLib},
                {"XMLSIGNLIB", cbXmlSignLib}, {"SSLTYPE", cbSSLType}};
            for (const auto &[campo, lista] : libs)
                nfe->fieldByName(QString::fromLatin1(campo))->setValue(lista->currentIndex());
        }
        // Only the secrets typed in this edit are written; the fields of the others are not
        // touched.
        for (const auto &[campo, selado] : segredos)
            nfe->fieldByName(QString::fromLatin1(campo))->setAsString(selado);
        // Puts the row into the dataset's local changes only. It reaches the database further
        // down, once the company it refers to is there.
        nfe->post();
    }
    // Uses the box and not the record, so the folders are made even when there is no NF-e row;
    // with the box empty they go under the default XML folder.
    criaPastas(edt_caminho_salvar_xml->text());

    // If the base raises an exception, nothing below runs: the NF-e row is not applied and no new
    // company is seeded, while the progress window is still closed.
    TfFormBase::ac_salvarExecute();

    // A positive result is the number of rows that failed. The company is already saved by then,
    // so the failure is only reported and the remaining steps go on.
    if (nfe->active() && nfe->changeCount() > 0 && nfe->applyUpdates(0) > 0)
        Messages::warning(kAtencao + QStringLiteral("As configurações de NF-e da empresa não foram gravadas."));
    limpaSegredos();
    habilitaAbas(false);
    // The hook may be unset and is tested first. It is given the current company, which need not
    // be the one just saved.
    if (StartupHooks::configureIssuer)
        StartupHooks::configureIssuer(DMClient->idEmpresa_DM);

    // Runs only for an insert: on a change the settings and the placeholder rows with key 0 would
    // be inserted a second time.
    if (inserindo)
        semeiaNovaEmpresa(idNova);
}

void TfCadEmpresa::semeiaNovaEmpresa(int idNova)
{
    // Three steps: copy the settings row, insert the placeholders, clone the customers. The first
    // two share one transaction; the cloning follows outside it.
    SqlConnection &conexao = *serverConnections().Conexao;
    ClientDataSet *config = DMClient->cdsConfiguracoesGerais;
    const int atual = DMClient->idEmpresa_DM;
    // The current company's settings row, as the module holds it (or as the database does).
    QVariant origem;
    // If the module holds the current company's row, its ID is remembered and that exact row is
    // copied. Otherwise origem stays invalid and the insert looks for the row by company.
    if (config->active() && !config->isEmpty()
        && config->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger() == atual)
        origem = config->fieldByName(QStringLiteral("ID"))->value();
    try {
        SqlTransaction transacao(conexao);
        const QString colunas = QString::fromLatin1(kConfiguracoesCopiadas);
        // Both %1 markers are replaced by the same list, so the inserted and the selected columns
        // cannot get out of step. With new company 5 and current company 1, :pa0 is 5; :pa1 is the
        // remembered row's ID, or 1 inside the subselect, which takes the lowest ID if that
        // company has several rows.
        conexao.execute(QStringLiteral("INSERT INTO CONFIGURACOES_GERAIS (%1, ID_EMPRESA, DATA_ALT, TSTLOG) "
                                       "SELECT %1, :pa0, current_timestamp, current_date "
                                       "FROM CONFIGURACOES_GERAIS WHERE ID = ")
                                .arg(colunas)
                            + (origem.isValid() ? QStringLiteral(":pa1")
                                                : QStringLiteral("(SELECT MIN(ID) FROM CONFIGURACOES_GERAIS "
                                                                 "WHERE ID_EMPRESA = :pa1)")),
                        {idNova, origem.isValid() ? origem : QVariant(atual)});
        // The array's order is kept because later rows refer to earlier ones: the movement to cash
        // register 0, the cheque book to account 0, and the own cheque to book 0. The texts hold
        // accented letters, so they are read as UTF-8.
        for (const char *sql : kPlaceholders)
            conexao.execute(QString::fromUtf8(sql), {idNova});
        // Reached only when every insert succeeded; an exception on the way skips it and goes to
        // the handler below.
        transacao.commit();
    } catch (const Error &e) {
        // The company is already saved and stays so. The error is shown and not passed on, so the
        // cloning below is still tried.
        Messages::bringApplicationToFront();
        Messages::error(QStringLiteral("Atenção... A empresa foi gravada, mas não foi possível criar as "
                                       "configurações e os registros padrão da nova empresa:\n")
                        + e.message());
    }

    // Read from the current company, whose settings were the model for the copy. Only an exact "N"
    // clones everything; an empty setting takes the other branch, which copies just the default
    // customer.
    const bool replicar = configuracaoGeral("VER_CLIENTE_EMPRESA") == QLatin1String("N");
    if (replicar) {
        TfScreenProgress_Informar espera(this);
        espera.lblInformacao->setText(QStringLiteral("Aguarde... Clonando clientes para nova empresa!"));
        espera.show();
        // The cloning blocks this thread, so the events are run first; otherwise the waiting
        // message might never be painted.
        EventWait::processEventsFor(EventWait::showPauseMs);
        // Both calls are given the current company as their only argument, unlike the call in the
        // other branch, which is given the new company's ID.
        customersData().ClonarTODOSVendedoresEmpresa(atual);
        customersData().ClonarTODOSClientesEmpresa(atual);
    } else {
        customersData().ClonarCLientePadraoEmpresa(0, idNova);
    }
}

void TfCadEmpresa::FormClose()
{
    // A local window: it closes by itself when the method ends, after the base has finished and
    // the list has been repositioned.
    TfScreenProgress_Fechar espera(this);
    espera.show();
    EventWait::processEventsFor(EventWait::showPauseMs);
    TfFormBase::FormClose();
    // The rest of the program finds the current company in the list again.
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    // The base may have left the list closed, and locate needs it open.
    if (!empresa->active())
        empresa->open();
    empresa->locate(QStringLiteral("ID"), DMClient->idEmpresa_DM);
}

void TfCadEmpresa::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    // Held in a local so that it lasts through the whole preview and ends with the method,
    // whichever way the method is left.
    ListaSuspensa suspensa(empresa);
    if (!empresa->active() || empresa->isEmpty()) {
        Messages::warning(kAtencao + QStringLiteral("Nenhum registro a ser visualizado."));
        abortSilently();
    }
    // The report's header moves the shared company list to the current company: the
    // company shown is read first.
    const int id = empresa->fieldByName(QStringLiteral("ID"))->asInteger();
    TfRelEmpresa relatorio;
    // The visible page chooses the report: the record page prints the sheet of one company, read
    // by its ID into a dataset of its own, and the grid page prints the list.
    if (Paginas->currentWidget() == pagCadastro) {
        if (!DMRelClient->SelecionaEmpresaID(id))
            abortSilently();
        relatorio.setDataSet(DMRelClient->cdsRelEmpresa);
        relatorio.RLLabelTitulo->Caption = QStringLiteral("Ficha de Empresa");
    } else {
        // The list is printed from the screen's own dataset, so it shows the rows loaded there at
        // the moment.
        relatorio.setDataSet(empresa);
        relatorio.RLLabelTitulo->Caption = QStringLiteral("Listagem de EMPRESAS");
    }
    // The preview has to be modal: the report is a local object and must exist until the user
    // closes it.
    relatorio.PreviewModal(this);
}

// The call runs while the program starts, before main, and makes the screen known to the registry;
// the constant exists only to give the call a place to run.
static const bool registeredTfCadEmpresa = ScreenRegistry::add<TfCadEmpresa>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadEmpresa = ScreenRights::declararEscritas("TfCadEmpresa", {});
