/*
 * Shows and edits the settings row of one company, cdsConfig, spread over tabs. The constructor
 * opens the lists, then the build methods create the controls and bind them to the row's columns;
 * the pointers they set are used later by FormCreate(), editando() and ac_salvarExecute(). The
 * row's state drives the screen: stateChanged calls atualizaAcoes(), which opens the tabs and
 * switches the actions. The master password stays outside the bindings: its two edits are checked
 * and put into SENHA_MASTER during the save.
 */
#include "shell/settings/ConfiguracoesGerais.h"
#include "core/ScreenRights.h"

#include "core/MasterPassword.h"
#include "core/UserPassword.h"
#include "shell/Principal.h"
#include "core/ScreenRegistry.h"
#include "customers/CustomersData.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/registry/TaxData.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "data/FinanceLookups.h"
#include "data/StartupHooks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

namespace {

// Makes a titled group that already has a vertical layout. The layout is built with the group as
// its parent, which installs it there, so both add() overloads can rely on finding it.
QGroupBox *grupo(QWidget *parent, const QString &caption)
{
    auto *g = new QGroupBox(caption, parent);
    new QVBoxLayout(g);
    return g;
}

void add(QGroupBox *g, QWidget *w)
{
    // The cast is unchecked: it holds for groups made by grupo(), which always have a QVBoxLayout.
    // A group with another layout, or with none, must not be passed here.
    static_cast<QVBoxLayout *>(g->layout())->addWidget(w);
}

void add(QGroupBox *g, QLayout *l)
{
    // Same condition on the group as in the widget overload. The inner layout, which linha()
    // returns without a parent, becomes owned by the group's layout at this point.
    static_cast<QVBoxLayout *>(g->layout())->addLayout(l);
}

// A caption and an edit on one line.
QHBoxLayout *linha(QWidget *parent, const QString &caption, QWidget *edit,
                   const QString &nota = QString())
{
    // The layout has no parent until add() places it, so each result must be added to a group. The
    // note's label is made only when there is a text for it, and the stretch at the end keeps the
    // controls together on the left.
    auto *l = new QHBoxLayout;
    l->addWidget(new QLabel(caption, parent));
    l->addWidget(edit);
    if (!nota.isEmpty())
        l->addWidget(new QLabel(nota, parent));
    l->addStretch(1);
    return l;
}

// The two results shown in LValidarSenha. They are display only: the save does not read the label
// but compares the two edits again.
const QString kConfirmacaoOK = QStringLiteral("Confirmação OK...");
const QString kConfirmacaoInvalida = QStringLiteral("Confirmação Inválida.");

} // namespace

// The order matters: the dataset is chosen first, the lists are opened next, then the tabs are
// built and bound, and FormCreate() runs last because it uses the controls that the build methods
// created.
TfConfiguracoesGerais::TfConfiguracoesGerais(QWidget *owner) : TfBase(owner)
{
    setObjectName(QStringLiteral("fConfiguracoesGerais"));
    setWindowTitle(QStringLiteral("Configurações Gerais"));
    // The dataset belongs to the client session and is not a copy. check(), number(), lookup() and
    // radio() all bind to this pointer, so it must be set before any build method runs.
    cdsConfig = clientSession().cdsConfiguracoesGerais;
    // The lists the lookups show, before the controls are bound to them.
    clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    // The first argument is a piece of a condition that begins with "and", so it can only follow a
    // condition already there. For company 3 it reads " and ID_EMPRESA = 3", which limits the
    // accounts offered to that company's own.
    financeLookups().SelecionaPlano_de_Contas_Crud(
        QStringLiteral(" and ID_EMPRESA = ") + QString::number(clientSession().idEmpresa_DM),
        QStringLiteral(" order by DESCRICAO "));
    // These lists are shared with other code and may be open already, so only the closed ones are
    // opened here. One that was open keeps the rows it had until FormShow() reads it again.
    for (ClientDataSet *ds : {referenceLookups().cdsMunicipio, taxData().cdsCFOP, customersData().cdsClienteTipo,
                              customersData().cdsFornecedorTipo, customersData().cdsEmpresas_SMS}) {
        if (!ds->active())
            ds->open();
    }

    auto *corpo = new QVBoxLayout(Corpo);
    corpo->setContentsMargins(4, 4, 4, 4);
    pEmpresa = new QLabel(Corpo);
    pEmpresa->setObjectName(QStringLiteral("pEmpresa"));
    QFont negrito = pEmpresa->font();
    negrito.setBold(true);
    pEmpresa->setFont(negrito);
    corpo->addWidget(pEmpresa);
    pgcConfiguracoes = new QTabWidget(Corpo);
    pgcConfiguracoes->setObjectName(QStringLiteral("pgcConfiguracoes"));
    corpo->addWidget(pgcConfiguracoes, 1);
    // Wraps a tab's content in a scroll area, so that a tall tab stays usable in a small window.
    // The scroll area takes ownership of the content, and addTab() takes the scroll area. The
    // returned page is the scroll area itself, which is why the tab pointers can be compared with
    // pgcConfiguracoes->widget(i) and asked with isAncestorOf().
    auto aba = [this](QWidget *conteudo, const char *name, const QString &caption) {
        auto *rolagem = new QScrollArea;
        rolagem->setObjectName(QString::fromLatin1(name));
        rolagem->setWidgetResizable(true);
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setWidget(conteudo);
        pgcConfiguracoes->addTab(rolagem, caption);
        return rolagem;
    };
    // The order of these calls is the order of the tabs. Each build method also fills member
    // pointers that are used without a null check later, such as LValidarSenha and gbIGPM from
    // buildGerais(), so none of the calls can be dropped alone.
    tabCadastros = aba(buildCadastros(), "tabCadastros", QStringLiteral("Cadastros"));
    tabCadastroContas = aba(buildCadastroContas(), "tabCadastroContas",
                            QStringLiteral("Cadastro Contas"));
    tabNotas = aba(buildNotas(), "tabNotas", QStringLiteral("Cadastro de Notas (E/S)"));
    tabPlanoContas = aba(buildPlanoContas(), "tabPlanoContas",
                         QStringLiteral("Configura Plano de Contas"));
    tabGerais = aba(buildGerais(), "tabGerais", QStringLiteral("Gerais"));
    tabMesas = aba(buildMesas(), "tabMesas", QStringLiteral("Controle de Mesas / Comandas"));

    // Connected after the tabs are built, since atualizaAcoes() may call editando(), which uses
    // tabCadastros and tabGerais. The form is the connection's context, so the link ends with the
    // form although the dataset belongs to the session.
    connect(cdsConfig, &ClientDataSet::stateChanged, this, [this] { atualizaAcoes(); });
    Handlers::run([this] { FormCreate(); });
}

void TfConfiguracoesGerais::FormCreate()
{
    // Hiding the buttons does not switch off their shortcuts, which belong to the actions; the
    // loop below withdraws the actions as well.
    tbtnIncluir->setVisible(false);
    tbtnExcluir->setVisible(false);
    // The company's one settings row is neither added, deleted nor looked at apart: their
    // keys do nothing here either.
    for (QAction *semUso : {ac_incluir, ac_excluir, ac_visualizar})
        Handlers::withdraw(semUso);
    tbtnAlterar->setVisible(true);
    ac_alterar->setEnabled(true);
    // The screen opens for reading. The call needs both tabs to exist, and it closes only
    // Cadastros and Gerais; the others stay open to typing.
    editando(false);
    pgcConfiguracoes->setCurrentWidget(tabCadastros);
    LValidarSenha->setText(kConfirmacaoOK);
    // The number is filled in first, then the name and the CNPJ in one call. The two-argument
    // arg() replaces both places in a single pass, so a company name that itself contains "%3" is
    // shown as it is and does not take in the CNPJ.
    pEmpresa->setText(QStringLiteral("Empresa : %1 - %2  CNPJ : %3")
                          .arg(iIDEmpresaSelecionada)
                          .arg(sNomeEmpresaSelecionada, sCNPJEmpresaSelecionada));
    // Every tab but the tables-and-orders one, which this installation does not use.
    for (int i = 0; i < pgcConfiguracoes->count(); ++i)
        pgcConfiguracoes->setTabVisible(i, pgcConfiguracoes->widget(i) != tabMesas);
    gbIGPM->setVisible(true);
    chkIndAutorizacao->setVisible(true);
    // Called directly because the dataset may not have changed state since the connection was
    // made, and the actions would then keep their initial state.
    atualizaAcoes();
}

void TfConfiguracoesGerais::showEvent(QShowEvent *event)
{
    TfBase::showEvent(event);
    // FormShow() runs once in the form's life. Spontaneous events come from the window system, as
    // when a minimized window is restored, and are not a first showing by the program.
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    Handlers::run([this] { FormShow(); });
}

// Closes and reopens four of the lists so that the lookups offer the rows as they are now, since
// the constructor leaves a list that was already open as it found it.
void TfConfiguracoesGerais::FormShow()
{
    for (ClientDataSet *ds : {taxData().cdsCFOP, customersData().cdsClienteTipo, referenceLookups().cdsMunicipio,
                              customersData().cdsFornecedorTipo}) {
        ds->close();
        ds->open();
    }
}

// --- building -------------------------------------------------------------------------------

QCheckBox *TfConfiguracoesGerais::check(QWidget *parent, const char *name, const QString &caption,
                                        const char *field)
{
    // The box is bound to a column of the settings row, so its value travels with the row and
    // needs no code in the save. The column name must exist in cdsConfig exactly as written.
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    FieldBinding::bind(c, cdsConfig, QString::fromLatin1(field));
    return c;
}

QLineEdit *TfConfiguracoesGerais::number(QWidget *parent, const char *name, const char *field,
                                         int width)
{
    // Despite the method's name, nothing here limits the edit to digits; the width is the only
    // thing set, and the value passes through the binding to the column.
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(width);
    FieldBinding::bind(e, cdsConfig, QString::fromLatin1(field));
    return e;
}

QComboBox *TfConfiguracoesGerais::lookup(QWidget *parent, const char *name, const char *field,
                                         ClientDataSet *list, const char *key, const char *display)
{
    // Builds a combo over another dataset: the row chosen in list gives its key to the settings
    // column, while the user sees the display column. The list must be open before this runs,
    // which the constructor sees to.
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumWidth(260);
    c->setMaximumWidth(420);
    FieldBinding::bindLookup(c, cdsConfig, QString::fromLatin1(field), list, QString::fromLatin1(key),
                             QString::fromLatin1(display));
    return c;
}

RadioGroup *TfConfiguracoesGerais::radio(QWidget *parent, const char *name, const QString &caption,
                                         const QStringList &items, const char *field)
{
    // The items are set before the binding, so that the stored number has an item to select.
    auto *rg = new RadioGroup(caption, parent);
    rg->setObjectName(QString::fromLatin1(name));
    rg->setItems(items);
    // The item's index is the stored number.
    FieldBinding::bind(rg, cdsConfig, QString::fromLatin1(field));
    return rg;
}

QWidget *TfConfiguracoesGerais::buildCadastros()
{
    // Created without a parent, because the scroll area made by aba() adopts it. The groups are
    // filled first and placed in the grid at the end, so moving a group on the screen means
    // changing only the grid calls.
    auto *w = new QWidget;
    auto *grade = new QGridLayout(w);

    auto *tipoPagto = grupo(w, QStringLiteral(" Tipo de Pagamento : "));
    add(tipoPagto, check(w, "chkTipoPagamentoSenha", QStringLiteral("Usar Senha para Excluir"),
                         "TIPOPAGAMENTO_EXCLUIR_SENHA"));

    auto *produtos = grupo(w, QStringLiteral(" Produtos : "));
    add(produtos, check(w, "chkProdutoAltPVenda", QStringLiteral("Alterar Preço de Venda"), "PRODUTO_ALT_PVENDA"));
    add(produtos, check(w, "chkProdutoAltPCompra", QStringLiteral("Alterar Preço de Compra"), "PRODUTO_ALT_PCOMPRA"));
    add(produtos, check(w, "chkProdutoAltPCusto", QStringLiteral("Alterar Preço de Custo"), "PRODUTO_ALT_PCUSTO"));
    add(produtos, check(w, "chkProdutoAltComissao", QStringLiteral("Alterar Comissão"), "PRODUTO_ALT_COMISSAO"));
    add(produtos, check(w, "chkProdutoSenha", QStringLiteral("Usar Senha para Excluir"), "PRODUTO_EXCLUIR_SENHA"));
    add(produtos, linha(w, QStringLiteral("Margem padrão :"),
                        number(w, "edtProdutoMargem", "PRODUTO_MARGEM_PARA_VENDA")));
    // The caption is empty because the box has its own text; linha() is used here for the note
    // beside it.
    add(produtos, linha(w, QString(), check(w, "chkUsarMargemSubSetor", QStringLiteral("Usar Margem SubSetor"),
                                             "USARMARGEMSUBSETOR"),
                        QStringLiteral("* esta opção ignora margem padrão")));
    add(produtos, check(w, "chkBaixarEstoqueZero", QStringLiteral("Permite baixar Estoque (0)"),
                        "BAIXAR_COM_ESTOQUE_ZERO"));
    add(produtos, check(w, "chkVerProdutoEmpresa",
                        QStringLiteral("Ver apenas produto com estoque nessa empresa"), "VER_PRODUTO_EMPRESA"));
    add(produtos, check(w, "chkPrecoProdEmpresa", QStringLiteral("Usar preço do produto por Empresa"),
                        "USAR_PRECO_PROD_EMPRESA"));
    add(produtos, check(w, "chkVerificaPromocao",
                        QStringLiteral("Escolher Promoção ativa ao inserir um novo produto"),
                        "PRODUTO_VERIFICA_PROMOCAO"));
    add(produtos, check(w, "chkProdutoRomaneio", QStringLiteral("Empresa utiliza Produto Romaneio"),
                        "PRODUTO_ROMANEIO"));

    auto *cliente = grupo(w, QStringLiteral("  Cliente : "));
    add(cliente, check(w, "chkClienteCPFCNPJ", QStringLiteral("CPF/CNPJ Obrigatório"), "CLIENTE_CPFCNPJ"));
    add(cliente, check(w, "chkClienteSenha", QStringLiteral("Usar Senha para Excluir"), "CLIENTE_EXCLUIR_SENHA"));
    add(cliente, check(w, "chkClienteMunicipioPadrao", QStringLiteral("Usar Municipio Padrão"),
                       "CLIENTE_MUNICIPIO_PADRAO"));
    auto *municipio = lookup(w, "dblClienteMunicipio", "CLIENTE_ID_MUNICIPIO_PADRAO",
                             referenceLookups().cdsMunicipio, "ID", "NOMEACENTUADO");
    auto *uf = new QLabel(w);
    uf->setObjectName(QStringLiteral("lblClienteUF"));
    // Shows the state of the chosen town next to it. The combo's item data is the town's ID, which
    // is looked up in the list to get its UF; with no town selected the data is invalid and the
    // label is cleared. The label is the connection's context, so the lambda is not called after
    // it is gone.
    connect(municipio, &QComboBox::currentIndexChanged, uf, [uf, municipio] {
        const QVariant id = municipio->currentData();
        uf->setText(id.isValid() ? referenceLookups().cdsMunicipio->lookup(QStringLiteral("ID"), id,
                                                                   QStringLiteral("UF")).toString()
                                 : QString());
    });
    add(cliente, linha(w, QStringLiteral("Selecione o Municipio"), municipio));
    add(cliente, linha(w, QStringLiteral("UF :"), uf));
    add(cliente, linha(w, QStringLiteral("Tipo de Cliente Padrão :"),
                       lookup(w, "dblClienteTipo", "CLIENTE_TIPO_PADRAO", customersData().cdsClienteTipo,
                              "ID", "DESCRICAO")));
    auto *verCliente = check(w, "chkVerClienteEmpresa",
                             QStringLiteral("Ver apenas clientes dessa empresa (Cuidado! Desmarcando essa "
                                            "opção o cliente será replicado para as todas as empresas)"),
                             "VER_CLIENTE_EMPRESA");
    // Sets this box apart in red because its caption warns of an effect on all companies when it
    // is unchecked.
    verCliente->setStyleSheet(QStringLiteral("QCheckBox { color: #a00000; }"));
    add(cliente, verCliente);

    auto *fornecedor = grupo(w, QStringLiteral(" Fornecedor : "));
    add(fornecedor, check(w, "chkFornecedorSenha", QStringLiteral("Usar Senha para Excluir"),
                          "FORNECEDOR_EXCLUIR_SENHA"));
    add(fornecedor, check(w, "chkFornecedorCPFCNPJ", QStringLiteral("CPF/CNPJ Obrigatório"),
                          "FORNECEDOR_CPFCNPJ"));
    add(fornecedor, linha(w, QStringLiteral("Tipo de Fornecedor Padrão :"),
                          lookup(w, "dblFornecedorTipo", "FORNECEDOR_TIPO_PADRAO",
                                 customersData().cdsFornecedorTipo, "ID", "DESCRICAO")));

    auto *vendedor = grupo(w, QStringLiteral(" Vendedor : "));
    add(vendedor, check(w, "chkVendedorSenha", QStringLiteral("Usar Senha para Excluir"), "VENDEDOR_EXCLUIR_SENHA"));
    add(vendedor, check(w, "chkVendedorCPFCNPJ", QStringLiteral("CPF/CNPJ Obrigatório"), "VENDEDOR_CPFCNPJ"));
    add(vendedor, linha(w, QStringLiteral("% Comissão Padrão:"),
                        number(w, "edtVendedorComissao", "VENDEDOR_COMISSAO_PADRAO")));

    auto *transportadora = grupo(w, QStringLiteral(" Transportadora : "));
    add(transportadora, check(w, "chkTransportadoraSenha", QStringLiteral("Usar Senha para Excluir"),
                              "TRANSPORTADORA_EXCLUIR_SENHA"));
    auto *formaPagto = grupo(w, QStringLiteral(" Forma de Pagamento : "));
    add(formaPagto, check(w, "chkFormaPagtoSenha", QStringLiteral("Usar Senha para Excluir"),
                          "FORMAPAGTO_EXCLUIR_SENHA"));
    add(formaPagto, check(w, "chkVerFormaPagtoEmpresa",
                          QStringLiteral("Ver apenas formas de pagto. dessa empresa"), "VER_FORMPAGTO_EMPRESA"));
    auto *tipoDoc = grupo(w, QStringLiteral("Tipo de Documento : "));
    add(tipoDoc, check(w, "chkTipoDocumentoSenha", QStringLiteral("Usar Senha para Excluir"),
                       "TIPODOCUMENTO_EXCLUIR_SENHA"));
    auto *cheque = grupo(w, QStringLiteral(" Cheque  : "));
    add(cheque, check(w, "chkSubtrairChequePre", QStringLiteral("Subtrair Cheque Pré no extrato"),
                      "SUBTRAIR_CHEQUE_PRE"));
    add(cheque, check(w, "chkInserirChequeExtrato", QStringLiteral("Inserir Cheque no extrato autom."),
                      "INSERIR_CHEQUE_NO_EXTRATO_AUTO"));
    auto *setor = grupo(w, QStringLiteral(" Setor Sub Setor : "));
    add(setor, check(w, "chkConsultaSetorArvore", QStringLiteral("Usar Consulta em Árvore"),
                     "CONSULTA_SETOR_ARVORE"));

    // Produtos spans rows 0 and 1 of the left column, beside Cliente and Fornecedor on the right.
    // The shorter groups are stacked in two column layouts in row 2, so that the height of one
    // does not stretch its neighbour.
    grade->addWidget(produtos, 0, 0, 2, 1);
    grade->addWidget(cliente, 0, 1);
    grade->addWidget(fornecedor, 1, 1);
    auto *esquerda = new QVBoxLayout;
    for (QGroupBox *g : {tipoPagto, vendedor, transportadora})
        esquerda->addWidget(g);
    auto *direita = new QVBoxLayout;
    for (QGroupBox *g : {formaPagto, tipoDoc, cheque, setor})
        direita->addWidget(g);
    grade->addLayout(esquerda, 2, 0);
    grade->addLayout(direita, 2, 1);
    // Row 3 holds nothing and takes the spare height, which keeps the groups at the top of a tall
    // window.
    grade->setRowStretch(3, 1);
    return w;
}

QWidget *TfConfiguracoesGerais::buildCadastroContas()
{
    // The defaults for accounts receivable, accounts payable, bank accounts and renegotiation.
    // This tab is not closed by editando(), so typing here can be what starts an edit.
    auto *w = new QWidget;
    auto *grade = new QGridLayout(w);
    auto *receber = grupo(w, QStringLiteral("Contas à Receber : "));
    add(receber, linha(w, QStringLiteral("% Juros padrão :"), number(w, "edtReceberJuros", "CONTA_RECEBER_JUROS"),
                       QStringLiteral("a.m.")));
    add(receber, linha(w, QStringLiteral("% Multa padrão :"), number(w, "edtReceberMulta", "CONTA_RECEBER_MULTA")));
    add(receber, linha(w, QStringLiteral("%Desconto padrão :"),
                       number(w, "edtReceberDesconto", "CONTA_RECEBER_DESCONTO")));
    add(receber, linha(w, QStringLiteral("Dias de carrencia :"),
                       number(w, "edtReceberCarencia", "CONTA_RECEBER_DIA_CARRENCIA")));
    add(receber, check(w, "chkReceberVerRazao", QStringLiteral("Mostrar Razão Social nos Relatórios e Grid's"),
                       "CONTA_RECEBER_VER_RAZAO"));
    add(receber, linha(w, QStringLiteral("Dias para Baixa (Segurança):"),
                       number(w, "edtReceberDiasBaixa", "CONTA_RECEBER_SEG_DIAS_BAIXA")));
    add(receber, check(w, "chkQuitarSemIGPM", QStringLiteral("Permite Quitar/Amortizar sem valor de IGPM"),
                       "QUITARAMORTIZARSEMIGPM"));

    auto *pagar = grupo(w, QStringLiteral("Contas à Pagar : "));
    add(pagar, check(w, "chkPagarVerRazao", QStringLiteral("Mostrar Razão Social nos Relatórios e Grid's"),
                     "CONTA_PAGAR_VER_RAZAO"));
    add(pagar, linha(w, QStringLiteral("Dias para Baixa (Segurança):"),
                     number(w, "edtPagarDiasBaixa", "CONTA_PAGAR_SEG_DIAS_BAIXA")));
    add(pagar, check(w, "chkSalvarDescrFornCaixa",
                     QStringLiteral("Salvar Descrição detalhada do Fornecedor no caixa"), "SALVAR_DESCR_FORN_CAIXA"));
    auto *bancos = grupo(w, QStringLiteral("Contas Bancárias : "));
    add(bancos, check(w, "chkBancoContaConciliar", QStringLiteral("Abrir Lançamento marcado como Conciliado?"),
                      "BANCO_CONTA_CONCILIAR"));
    auto *acordo = grupo(w, QStringLiteral("Renegociação de Contas à Receber"));
    add(acordo, linha(w, QStringLiteral("% Juros padrão :"), number(w, "edtAcordoJuros", "ACORDO_JUROS"),
                      QStringLiteral("a.m.")));
    add(acordo, linha(w, QStringLiteral("% Multa padrão :"), number(w, "edtAcordoMulta", "ACORDO_MULTA")));

    grade->addWidget(receber, 0, 0, 2, 1);
    grade->addWidget(pagar, 0, 1);
    grade->addWidget(bancos, 1, 1);
    grade->addWidget(acordo, 2, 0);
    grade->setRowStretch(3, 1);
    return w;
}

QWidget *TfConfiguracoesGerais::buildNotas()
{
    auto *w = new QWidget;
    auto *grade = new QGridLayout(w);
    auto *nota = grupo(w, QStringLiteral(" Nota Fiscal :"));
    // Key and display are both ID, so the combo shows the CFOP code itself and the label beneath
    // gives its description.
    auto *cfop = lookup(w, "dblCFOPDevolucao", "CFOPDEVOLUCAO", taxData().cdsCFOP, "ID", "ID");
    // lookup() sets widths of 260 to 420, far more than a code needs. Both limits are replaced,
    // since the old minimum of 260 would exceed the new maximum of 140.
    cfop->setMinimumWidth(110);
    cfop->setMaximumWidth(140);
    auto *descricao = new QLabel(w);
    descricao->setObjectName(QStringLiteral("lblCFOPDevolucao"));
    // Works as the town's label does on the Cadastros tab: the chosen code is looked up in the
    // CFOP list for its long description, and no selection clears the text.
    connect(cfop, &QComboBox::currentIndexChanged, descricao, [descricao, cfop] {
        const QVariant id = cfop->currentData();
        descricao->setText(id.isValid() ? taxData().cdsCFOP->lookup(QStringLiteral("ID"), id,
                                                                     QStringLiteral("DESCRICAOLONGA"))
                                              .toString()
                                        : QString());
    });
    add(nota, linha(w, QStringLiteral("CFOP Devolução:"), cfop));
    add(nota, descricao);
    add(nota, check(w, "chkNotaFiscalSenha", QStringLiteral("Usar Senha para Excluir"), "NOTAFISCAL_EXCLUIR_SENHA"));
    add(nota, check(w, "chkDescricaoLongaNF", QStringLiteral("Usar descrição Longa do produto"),
                    "USAR_DESCRICAO_LONGA_NF"));
    add(nota, check(w, "chkCalcVlUnit",
                    QStringLiteral("Calcular Valor Unitário através do valor total na Nota de Entrada"),
                    "NF_ENTRADA_CALC_VL_UNIT"));
    add(nota, check(w, "chkSepararVencto", QStringLiteral("Separar Venctos por Plano Contas"),
                    "SEPRAR_VENCTO_TPRODUTO"));

    auto *cupom = grupo(w, QStringLiteral("Cupom Fiscal : "));
    add(cupom, check(w, "chkVenderEstoqueZero", QStringLiteral("Permite venda com Estoque (0)"),
                     "VENDER_COM_ESTOQUE_ZERO"));
    add(cupom, linha(w, QStringLiteral("Série NF-e Principal:"),
                     number(w, "edtSerieNFe", "SERIE_NFE_PRINCIPAL_EMPRESA", 60)));
    add(cupom, check(w, "chkImprimirEtiqueta", QStringLiteral("Imprimir Etiqueta no fechamento"),
                     "IMPRIMIR_ETIQUETA_NFCUPOM"));
    add(cupom, check(w, "chkEditarImpostoNF", QStringLiteral("Permite Editar Impostos na NF"),
                     "PERMITE_EDITAR_IMPOSTO_NF"));
    // The column stores the position of the choice: the first item is 0 and the second is 1. New
    // items must therefore go at the end, as reordering would change the meaning of rows already
    // saved.
    rgFormaVisualizarPreDanfe = radio(w, "rgFormaVisualizarPreDanfe", QStringLiteral("  Pré Visualizar Danfe  "),
                                      {QStringLiteral("Padrão Vinco"), QStringLiteral("Pré Danfe - Tuca")},
                                      "FORMA_VISUALIZAR_PREDANFE");
    add(cupom, rgFormaVisualizarPreDanfe);
    add(cupom, check(w, "chkGuardarNumNF", QStringLiteral("Salvar Num. NF no Num. Doc."),
                     "GUARDAR_NUM_NF_NO_NUM_DOC"));
    add(cupom, check(w, "chkIncluirNFNumero", QStringLiteral("Incluir NF ja com o Número e Série"),
                     "INCLUIR_NF_JA_COM_NUMERO"));
    add(cupom, check(w, "chkDescricaoLongaCupom", QStringLiteral("Usar descrição Longa do produto"),
                     "USAR_DESCRICAO_LONGA_CUPOM"));
    add(cupom, check(w, "chkAnaliseCliente", QStringLiteral("Usar análise de cliente automática"),
                     "USARANALISECLIENTECUPOM"));
    // The position is the stored value here too, so "Padrão Tuca" is kept as 1.
    rgFormaEmitirNFe = radio(w, "rgFormaEmitirNFe", QStringLiteral("  Emitir NF-e  "),
                             {QStringLiteral("Padrão Vinco"), QStringLiteral("Padrão Tuca")},
                             "FORMA_EMITIR_NFE");
    add(cupom, rgFormaEmitirNFe);
    add(cupom, linha(w, QStringLiteral("% Limitar desconto em :"),
                     number(w, "edtLimiteDesconto", "LIMITE_DESCONTO_VENDA"),
                     QStringLiteral("* 0,00 Para não limitar")));

    auto *nfe = grupo(w, QStringLiteral(" NF-e : "));
    add(nfe, linha(w, QStringLiteral("% Aliquota ICMS :"), number(w, "edtAliqICMSNFe", "ALIQICMSNFE")));

    auto *danfe = grupo(w, QStringLiteral("  Informações adicionais Danfe para Industrialização e Mão de Obra  "));
    // A free-text edit bound to a column. It differs from number() in having no maximum width,
    // because these texts are sentences printed on a document.
    auto texto = [&](const char *name, const char *field) {
        auto *e = new QLineEdit(w);
        e->setObjectName(QString::fromLatin1(name));
        FieldBinding::bind(e, cdsConfig, QString::fromLatin1(field));
        return e;
    };
    add(danfe, new QLabel(QStringLiteral("Informações Adicionais Industrialização - CFOP com percentual de "
                                         "Regime de Apuração maior que Zero"),
                          w));
    add(danfe, texto("edtInfAddIndustrializacao", "INF_ADD_INDUSTRIALIZACAO"));
    add(danfe, new QLabel(QStringLiteral("Informações adicionais para Mão de Obra - CFOP com Percentual de "
                                         "Serviço maior que zero"),
                          w));
    add(danfe, texto("edtInfAddMaoObra", "INF_ADD_MAO_OBRA"));

    auto *os = grupo(w, QStringLiteral("  Ordem de Serviço  "));
    add(os, check(w, "chkEditarPrecoOS", QStringLiteral("Permite Editar Preço no item"), "PERMITE_EDITAR_PRECO_OS"));
    add(os, check(w, "chkSalvarDescrOSCaixa", QStringLiteral("Salvar Descrição do serviço no caixa"),
                  "SALVAR_DESCR_OS_CAIXA"));
    auto *obs = new QPlainTextEdit(w);
    obs->setObjectName(QStringLiteral("memoObsOS"));
    obs->setMaximumHeight(60);
    // Bound directly, as none of the helper methods makes a multi-line edit.
    FieldBinding::bind(obs, cdsConfig, QStringLiteral("OBS_OS"));
    add(os, new QLabel(QStringLiteral("Obs. Fixa na impressão"), w));
    add(os, obs);

    auto *pedido = grupo(w, QStringLiteral("  Pedido de Compras  "));
    add(pedido, check(w, "chkEditarPrecoPedido", QStringLiteral("Permite Editar Preço no item"),
                      "PERMITE_EDITAR_PRECO_PEDIDO"));
    add(pedido, check(w, "chkPrCompraPedido", QStringLiteral("Usar Preço de Compra no Pedido"),
                      "PR_COMPRA_NO_PEDIDO"));

    grade->addWidget(nota, 0, 0);
    grade->addWidget(nfe, 1, 0);
    grade->addWidget(os, 2, 0);
    grade->addWidget(pedido, 3, 0);
    // The Cupom group is the tallest, so it spans the four rows that hold the groups of the left
    // column; the Danfe texts then take the full width below.
    grade->addWidget(cupom, 0, 1, 4, 1);
    grade->addWidget(danfe, 4, 0, 1, 2);
    grade->setRowStretch(5, 1);
    return w;
}

QWidget *TfConfiguracoesGerais::buildPlanoContas()
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    auto *g = new QGroupBox(QStringLiteral("  Plano de Contas  "), w);
    auto *form = new QFormLayout(g);
    // All the account combos share this one list, which the constructor has already limited to the
    // company and sorted by description.
    ClientDataSet *contas = financeLookups().cdsPlano_Conta;
    // Adds one account row to the form. It returns the combo because ac_salvarExecute() has to put
    // the focus on the one whose account is missing.
    auto conta = [&](const char *name, const char *field, const QString &caption) {
        QComboBox *c = lookup(g, name, field, contas, "ID", "DESCRICAO");
        c->setMinimumWidth(360);
        form->addRow(caption, c);
        return c;
    };
    dblPlanoContaReceber = conta("dblPlanoContaReceber", "CONTA_RECEBER_ID_PLANO_CONTA",
                                 QStringLiteral("Fixa Plano de Contas para Pagamentos de Contas a Receber :"));
    dblPlanoContaChequeDev = conta("dblPlanoContaChequeDev", "CHEQUE_DEV_PG_ID_PLANO_CONTA",
                                   QStringLiteral("Fixa Plano de Contas para Pagamento de Cheque Devolvido :"));
    dblPlanoContaPagar = conta("dblPlanoContaPagar", "CONTA_PAGAR_ID_PLANO_CONTA",
                               QStringLiteral("Fixa Plano de Contas para Pagamentos de Contas a Pagar :"));
    dblPlanoContaVendaAVista = conta("dblPlanoContaVendaAVista", "VENDA_A_VISTA_ID_PLANO_CONTA",
                                     QStringLiteral("Fixa Plano de Contas para Vendas À Vista :"));
    dblPlanoContaVendaAPrazo = conta("dblPlanoContaVendaAPrazo", "VENDA_A_PRAZO_ID_PLANO_CONTA",
                                     QStringLiteral("Fixa Plano de Contas para Vendas À Prazo :"));
    // The two service order accounts may stay empty: ac_salvarExecute() does not have them among
    // the accounts it requires.
    dblPlanoContaOSVista = conta("dblPlanoContaOSVista", "ORDEMSERVICO_ID_PLANO_CONTA",
                                 QStringLiteral("Fixa Plano de Contas para Ordem de Serviço à vista:"));
    dblPlanoContaOSPrazo = conta("dblPlanoContaOSPrazo", "OS_ID_PLANO_CONTA_A_PRAZO",
                                 QStringLiteral("Fixa Plano de Contas para Ordem de Serviço à prazo:"));
    form->addRow(check(g, "chkPlanoContaFornecedor", QStringLiteral("Utilizar Plano de Contas do Fornecedor"),
                       "UTILIZAR_PLANO_CONTA_FORNEC"));
    layout->addWidget(g);
    layout->addStretch(1);
    return w;
}

QWidget *TfConfiguracoesGerais::buildGerais()
{
    auto *w = new QWidget;
    auto *grade = new QGridLayout(w);
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(check(w, "chkSalvarLog", QStringLiteral("Gerar Log do  Sistema ?"), "SALVAR_LOG"));
    esquerda->addWidget(check(w, "chkAbreTelaSeparada", QStringLiteral("Abrir as telas separadas ?"),
                              "ABRE_TELA_SEPARADA"));
    // Kept in a member, unlike the boxes around it, because FormCreate() sets its visibility.
    chkIndAutorizacao = check(w, "chkIndAutorizacao",
                              QStringLiteral("Baixar Contas a pagar somente com Modulo de Autorização ?"),
                              "IND_AUTORIZACAO");
    esquerda->addWidget(chkIndAutorizacao);
    const QString caixa = QStringLiteral("\"Caixa Tesouraria\"");
    esquerda->addWidget(check(w, "chkCaixaUnico",
                              QStringLiteral("Controlar ") + caixa + QStringLiteral(" com Global ( sem ser individual )"),
                              "CAIXA_CONTROLAR_CX_UNICO"));
    esquerda->addWidget(check(w, "chkCaixaTesouraria", QStringLiteral("Empresa utiliza ") + caixa,
                              "UTILIZA_CAIXA_TESOURARIA"));
    esquerda->addWidget(check(w, "chkEmpresasUsuario", QStringLiteral("Utilizar Empresas liberadas por usuário"),
                              "USAR_EMPRESAS_USUARIO"));
    esquerda->addWidget(check(w, "chkAutorizacaoPedido",
                              QStringLiteral("Utilizar Modulo de Autorização para o Pedido de Compras?"),
                              "UTILIZAR_AUTORIZACAO_PEDIDO"));
    esquerda->addStretch(1);
    grade->addLayout(esquerda, 0, 0, 3, 1);

    auto *senha = new QGroupBox(QStringLiteral("  Senha de Liberação Master : "), w);
    senha->setObjectName(QStringLiteral("gbSenhaMaster"));
    auto *form = new QFormLayout(senha);
    // Neither password edit is bound to the dataset. What is typed stays in the edits until
    // ac_salvarExecute() has checked it, so cancelling or a refusal puts no plain text into the
    // row.
    edtSenhaMaster = new QLineEdit(senha);
    edtSenhaMaster->setObjectName(QStringLiteral("edtSenhaMaster"));
    edtSenhaMaster->setEchoMode(QLineEdit::Password);
    edtSenhaMaster->setMaxLength(12);
    edtSenhaMaster->setMaximumWidth(140);
    edtConfirmaSenha = new QLineEdit(senha);
    edtConfirmaSenha->setObjectName(QStringLiteral("edtConfirmaSenha"));
    edtConfirmaSenha->setEchoMode(QLineEdit::Password);
    edtConfirmaSenha->setMaxLength(12);
    edtConfirmaSenha->setMaximumWidth(140);
    auto *nota = new QLabel(QStringLiteral("No máximo 8 caracteres "), senha);
    auto *s = new QHBoxLayout;
    s->addWidget(edtSenhaMaster);
    s->addWidget(nota);
    s->addStretch(1);
    form->addRow(QStringLiteral("Senha :"), s);
    form->addRow(QStringLiteral("Confirmar Senha :"), edtConfirmaSenha);
    bbConfirmarSenha = new QPushButton(QStringLiteral("Validar Senha"), senha);
    bbConfirmarSenha->setObjectName(QStringLiteral("bbConfirmarSenha"));
    LValidarSenha = new QLabel(senha);
    LValidarSenha->setObjectName(QStringLiteral("LValidarSenha"));
    auto *v = new QHBoxLayout;
    v->addWidget(bbConfirmarSenha);
    v->addWidget(LValidarSenha);
    v->addStretch(1);
    form->addRow(v);
    auto *dica = new QLabel(QStringLiteral("Deixe os dois campos em branco para manter a senha atual."), senha);
    dica->setObjectName(QStringLiteral("lblDicaSenha"));
    dica->setStyleSheet(QStringLiteral("color: gray;"));
    form->addRow(dica);
    // The button only compares the two edits and shows the result; it is not a required step
    // before saving.
    Handlers::connect(bbConfirmarSenha, &QPushButton::clicked, this, [this] { bbConfirmarSenhaClick(); });
    grade->addWidget(senha, 0, 1);

    auto *sms = new QGroupBox(QStringLiteral("  Empresa Padrão de SMS  "), w);
    auto *smsForm = new QFormLayout(sms);
    smsForm->addRow(QStringLiteral("Selecione a Empresa Padrão"),
                    lookup(sms, "dblEmpresaSMS", "EMPRESA_SMS_PADRAO", customersData().cdsEmpresas_SMS, "ID", "NOME"));
    grade->addWidget(sms, 1, 1);

    gbIGPM = new QGroupBox(QStringLiteral("  IGP-M :"), w);
    gbIGPM->setObjectName(QStringLiteral("gbIGPM"));
    auto *igpm = new QVBoxLayout(gbIGPM);
    igpm->addWidget(check(gbIGPM, "chkIGPMBloquear",
                          QStringLiteral("Forçar o Reajuste do IGP-M na tela inicial do sistema."), "IGPM_BLOQUEAR"));
    igpm->addWidget(check(gbIGPM, "chkVerificaIGPMBC",
                          QStringLiteral("Verificar IGP-M no WebService do Banco Central ao abrir o Sistema."),
                          "VERIFICA_IGPM_BC"));
    grade->addWidget(gbIGPM, 2, 1);
    grade->setRowStretch(3, 1);
    return w;
}

QWidget *TfConfiguracoesGerais::buildMesas()
{
    // Built and bound like the other tabs although FormCreate() hides it. TAXA_SERVICO therefore
    // keeps its control, and the tabMesas pointer, which the hiding loop compares against, is
    // valid.
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    auto *pedidos = grupo(w, QStringLiteral("  Pedidos  "));
    add(pedidos, linha(w, QStringLiteral("Taxa do Serviço (%):"), number(w, "edtTaxaServico", "TAXA_SERVICO")));
    layout->addWidget(pedidos);
    layout->addStretch(1);
    return w;
}

// --- actions --------------------------------------------------------------------------------

void TfConfiguracoesGerais::editando(bool sim)
{
    // A control of the tabs closing to typing would leave the screen without the focus, and
    // its keys (Esc, "Sair da Tela Atual") with no one: the tabs' bar keeps it.
    if (QWidget *foco = QApplication::focusWidget();
        !sim && foco && (tabCadastros->isAncestorOf(foco) || tabGerais->isAncestorOf(foco)))
        pgcConfiguracoes->setFocus(Qt::OtherFocusReason);
    // These come after the focus is moved. Disabling a widget that holds the focus makes Qt take
    // the focus away, so the test above would no longer find a focused control inside the tab.
    tabCadastros->setEnabled(sim);
    tabGerais->setEnabled(sim);
}

void TfConfiguracoesGerais::atualizaAcoes()
{
    // Read once, so that the four actions below agree with each other: while the row is being
    // edited Save and Cancel are on, Change and Exit are off, and otherwise the reverse.
    const bool emEdicao = cdsConfig->isEditing();
    // A change typed on an open tab starts the edit as "Alterar" does.
    if (emEdicao)
        editando(true);
    ac_alterar->setEnabled(!emEdicao);
    // Exit is off during an edit, so the user must save or cancel before leaving through this
    // action.
    ac_sair->setEnabled(!emEdicao);
    ac_salvar->setEnabled(emEdicao);
    ac_cancelar->setEnabled(emEdicao);
}

void TfConfiguracoesGerais::ac_alterarExecute()
{
    // Opens the tabs before the row goes into editing. When the state then changes,
    // atualizaAcoes() calls this again, which does no harm as it only enables what is already
    // enabled.
    editando(true);
    if (!cdsConfig->active())
        cdsConfig->open();
    // There are three cases: no row, so one is added; a row that is not in editing, which is put
    // there; and a row already in editing, which is left alone so that typed changes are kept.
    if (cdsConfig->isEmpty()) {
        // A company without settings gets its row now (key from the generator).
        cdsConfig->append();
        // Starting values for a new row: separate windows and the log are on, and the
        // authorization module is off. An existing row does not pass here, so its own choices are
        // not overwritten.
        cdsConfig->fieldByName(QStringLiteral("ABRE_TELA_SEPARADA"))->setAsString(QStringLiteral("S"));
        cdsConfig->fieldByName(QStringLiteral("SALVAR_LOG"))->setAsString(QStringLiteral("S"));
        cdsConfig->fieldByName(QStringLiteral("IND_AUTORIZACAO"))->setAsString(QStringLiteral("N"));
    } else if (!cdsConfig->isEditing()) {
        cdsConfig->edit();
    }
    // The stored password is never shown: both edits start empty, and left empty they keep it.
    edtSenhaMaster->clear();
    // Emptying both edits also drops text typed earlier without a save, which would otherwise
    // count as a new password when this edit is saved.
    edtConfirmaSenha->clear();
    Messages::information(QStringLiteral(">>> Pode iniciar as alterações. <<<"));
}

void TfConfiguracoesGerais::ac_cancelarExecute()
{
    if (cdsConfig->active()) {
        // Two levels are undone: cancel() drops the edit in progress, and cancelUpdates() the
        // changes already posted to the dataset but not applied to the database, such as those
        // left by a refused save.
        if (cdsConfig->isEditing())
            cdsConfig->cancel();
        cdsConfig->cancelUpdates();
    }
    // The dataset does not know these edits, so its cancelling does not touch them and they are
    // emptied by hand.
    edtSenhaMaster->clear();
    edtConfirmaSenha->clear();
    LValidarSenha->setText(kConfirmacaoOK);
    // Needed because atualizaAcoes() only ever opens the tabs; closing them is left to the steps
    // that end an edit.
    editando(false);
}

void TfConfiguracoesGerais::bbConfirmarSenhaClick()
{
    // Both texts are trimmed as in the save, so "segredo" and "segredo " count as equal. Two empty
    // edits also give OK: this looks at equality alone, and the length is checked when saving.
    LValidarSenha->setText(edtSenhaMaster->text().trimmed() == edtConfirmaSenha->text().trimmed()
                               ? kConfirmacaoOK
                               : kConfirmacaoInvalida);
}

void TfConfiguracoesGerais::ac_salvarExecute()
{
    // With nothing being edited there is nothing to save. Leaving here also avoids stamping
    // DATA_ALT on an unchanged row.
    if (!cdsConfig->active() || !cdsConfig->isEditing())
        return;
    // The accounts a save requires, in the order they are checked: with several missing, the user
    // is told of the first one and meets the next on the following try. The second text is the
    // name shown in the message.
    const std::pair<const char *, const char *> contas[] = {
        {"CONTA_RECEBER_ID_PLANO_CONTA", "Contas a Receber"},
        {"CONTA_PAGAR_ID_PLANO_CONTA", "Contas a Pagar"},
        {"CHEQUE_DEV_PG_ID_PLANO_CONTA", "Cheque Dev.Pagto"},
        {"VENDA_A_VISTA_ID_PLANO_CONTA", "Vendas À Vista"},
        {"VENDA_A_PRAZO_ID_PLANO_CONTA", "Vendas À Prazo"},
    };
    // Finds the combo for a column. Each column listed above needs an entry here, because
    // combos.at() throws std::out_of_range for a key it does not have.
    const std::map<QString, QComboBox *> combos = {
        {QStringLiteral("CONTA_RECEBER_ID_PLANO_CONTA"), dblPlanoContaReceber},
        {QStringLiteral("CONTA_PAGAR_ID_PLANO_CONTA"), dblPlanoContaPagar},
        {QStringLiteral("CHEQUE_DEV_PG_ID_PLANO_CONTA"), dblPlanoContaChequeDev},
        {QStringLiteral("VENDA_A_VISTA_ID_PLANO_CONTA"), dblPlanoContaVendaAVista},
        {QStringLiteral("VENDA_A_PRAZO_ID_PLANO_CONTA"), dblPlanoContaVendaAPrazo},
    };
    for (const auto &[campo, nome] : contas) {
        // Account 0 is none: the postings would have nowhere to go.
        const Field *f = cdsConfig->fieldByName(QString::fromLatin1(campo));
        // Null, 0 and negative numbers are all refused; 1 is the lowest account number that
        // passes.
        if (f->isNull() || f->asInteger() <= 0) {
            Messages::bringApplicationToFront();
            // The display names hold accented letters, as in "Vendas À Vista", so they are read as
            // UTF-8, while the column names are plain ASCII and pass through fromLatin1()
            // unharmed.
            Messages::warning(QStringLiteral("Atenção...\nÉ necessário informar o Plano de Conta - %1.")
                                  .arg(QString::fromUtf8(nome)));
            // The tab is brought forward before the focus is set, since a control on a hidden page
            // cannot take the focus at once.
            pgcConfiguracoes->setCurrentWidget(tabPlanoContas);
            combos.at(QString::fromLatin1(campo))->setFocus();
            // Ends the save at the first missing account, before the password is looked at or the
            // date is set. The user has had the warning, so no second message is wanted.
            abortSilently();
        }
    }

    const QString senha = edtSenhaMaster->text().trimmed();
    const QString confirmacao = edtConfirmaSenha->text().trimmed();
    // A stored value made up of blanks counts as no password, so the user then has to give one.
    const bool guardada = !cdsConfig->fieldByName(QStringLiteral("SENHA_MASTER"))->asString().trimmed().isEmpty();
    // Uses the text before trimming, on purpose different from senha: with a password stored,
    // three blanks typed in an edit count as typed, and the save is refused for an empty password
    // instead of quietly keeping the old one.
    const bool digitada = !edtSenhaMaster->text().isEmpty() || !edtConfirmaSenha->text().isEmpty();
    // With a password stored, two empty edits keep it; otherwise the checks apply.
    if (!guardada || digitada) {
        // One path for every refusal: it marks the label, warns, shows the Gerais tab and puts the
        // focus on the first edit. It ends by aborting the save, and the checks below count on
        // that, having no return of their own.
        auto recusa = [this](const QString &motivo) {
            LValidarSenha->setText(kConfirmacaoInvalida);
            Messages::bringApplicationToFront();
            Messages::warning(QStringLiteral("Atenção...\n") + motivo);
            pgcConfiguracoes->setCurrentWidget(tabGerais);
            edtSenhaMaster->setFocus();
            abortSilently();
        };
        // The checks run from the simplest to the strictest, so the message names the first cause.
        // An empty confirmation, for instance, is reported as empty and not as different.
        if (senha.isEmpty())
            recusa(QStringLiteral("Não é possivel salvar, pois a senha esta em braco."));
        if (confirmacao.isEmpty())
            recusa(QStringLiteral("Não é possivel salvar, pois a senha de confirmação esta em braco."));
        if (senha != confirmacao)
            recusa(QStringLiteral("Não é possivel salvar, pois a confirmação da senha master não é igual a "
                                  "senha master digitada."));
        // As long as a login's: a short one is found by trying at the till.
        if (!UserPassword::problem(senha).isEmpty())
            recusa(QStringLiteral("Não é possivel salvar, pois a senha master deve ter no mínimo 6 e "
                                  "no máximo 12 dígitos."));
        // Reached only when both texts are equal, so hashing the confirmation is the same as
        // hashing the password. The field receives the result of MasterPassword::hash() and not
        // the typed text.
        cdsConfig->fieldByName(QStringLiteral("SENHA_MASTER"))->setAsString(MasterPassword::hash(confirmacao));
    }
    LValidarSenha->setText(kConfirmacaoOK);
    // Set after all the checks, so that a refused save does not change the row's date.
    cdsConfig->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());

    int recusados = 0;
    try {
        recusados = cdsConfig->applyUpdates(0);
    } catch (const AbortError &) {
        // An abort raised while the changes are applied is passed on as it is. This handler stands
        // before the one for Error so that such an abort is not taken for a failure to be
        // converted.
        throw;
    } catch (const Error &) {
        // Any other Error becomes a silent abort too. Either way the steps below are skipped: the
        // password edits keep their text, the tabs stay open and no success is announced.
        abortSilently();
    }
    // Zero means that the row was accepted. Any other count ends the save here, with the row put
    // back into editing so that Save and Cancel are available again for a correction.
    if (recusados > 0) {
        // The save-error handler said why; the row stays to be corrected.
        if (!cdsConfig->isEditing() && !cdsConfig->isEmpty())
            cdsConfig->edit();
        abortSilently();
    }
    // Emptied only after a successful save, so a refused one leaves the typed password in place
    // for the next try.
    edtSenhaMaster->clear();
    edtConfirmaSenha->clear();
    // Closes the tabs first and then sets the actions from the row's state. In the opposite order,
    // a row still in editing would have its tabs opened by atualizaAcoes() and closed again at
    // once.
    editando(false);
    atualizaAcoes();
    // The issuer is read with the company's settings: a company whose first settings are these
    // had none at start, and its regime is known from now on (the product's tax tab uses it).
    if (StartupHooks::configureIssuer)
        StartupHooks::configureIssuer(clientSession().idEmpresa_DM);
    // Comes last, so the user reads it when the row is saved and the issuer has been set up again,
    // if a hook for that is installed.
    Messages::information(QStringLiteral("Informações salvas com sucesso !!!"));
}

// Runs during static initialization and enters the screen in the registry under its type; the
// constant's value is not used in the code here.
static const bool registeredTfConfiguracoesGerais = ScreenRegistry::add<TfConfiguracoesGerais>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfConfiguracoesGerais = ScreenRights::declararEscritas("TfConfiguracoesGerais", {});
