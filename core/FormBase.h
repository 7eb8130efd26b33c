#pragma once

#include "core/FormSession.h"
#include "core/ScreenRights.h"
#include "core/SearchCondition.h"
#include "platform/report/GridExport.h"

#include <QPointer>
#include <QVariant>
#include <QVector>
#include <QWidget>

class ClientDataSet;
class DataGrid;
class Field;
class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;

// Letters typed into the edit become upper case as they are typed.
void setUpperCaseInput(QLineEdit *edit);

// The base of every registry screen ("Manutenção de ..."): a list page with a search bar over
// the main client dataset, a record page for insert, edit and view, the database actions with
// their function keys, record navigation, export of the list, one audit row per confirmed
// change and the profile's levels on the operation buttons.
//
// A registry screen binds its dataset with setDsPrinc, puts its edit controls in GroupBox1 and
// redefines the handlers it needs, calling the base's own first (or last).
class TfFormBase : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString NameMenuAction READ NameMenuAction WRITE setNameMenuAction)
public:
    explicit TfFormBase(QWidget *owner = nullptr);
    ~TfFormBase() override;

    // --- state ------------------------------------------------------------------------------
    QVector<int> ListarCampo; // search-field entry -> field index in the main dataset

    // One entry of the search-field list: its title, the column its condition names in the
    // screen's own query (empty: the base filters the main dataset on `campo`), the field of
    // the listed rows that shows the value, and the field's kind.
    struct CampoPesquisa
    {
        QString titulo;
        QString coluna;
        QString campo;
        SearchCondition::Kind tipo = SearchCondition::Kind::Text;
    };
    // The search-field list, entry by entry of cbxCampos. The base's own: a blank entry, then
    // every text field of the main dataset.
    QList<CampoPesquisa> CamposPesquisa;
    // A screen that runs its own query names its search fields once; each show lists them in
    // cbxCampos and chooses the first.
    void setCamposPesquisa(const QList<CampoPesquisa> &campos);
    // The entry chosen in cbxCampos, or nullptr.
    const CampoPesquisa *campoPesquisaAtual() const;
    // The condition of the chosen field, search type and typed text for the screen's query
    // (without " and "), built by SearchCondition; empty when nothing is typed. A text that is
    // no number or date where the field needs one is refused: the message shows, the focus
    // goes to the search text and the handler ends silently.
    // `coluna` names the entry's column another way (with a table's alias) where a screen's
    // second query needs it.
    QString condicaoPesquisa(const QString &coluna = QString());
    // What the list of that search is ordered by (SearchCondition::orderBy): the chosen
    // field's column, or its upper case, so that the index the condition uses hands the rows
    // over in order and the first ones show without the whole list found being sorted.
    QString ordemPesquisa(const QString &coluna = QString()) const;
    int Pacotes = 1;
    int IDUsuario = 0;
    QString NomeUsuario;
    bool Usuario_Autoriza_Pagamentos = false;
    bool Usuario_Audita_Caixa = false;
    DataGrid *GridExportacao = nullptr; // the grid the export menu writes
    QString TNameMenuAction;
    bool bNaoAbrirDsPrincipal = false;
    QString sInseriuAlterou; // "I" after insert, "A" after edit
    bool bExec_OnShow_Historico = false;
    bool bTela_Sofreu_Alteracoes = false;
    bool NivelConsultar = false;
    bool NivelImprimir = false;
    bool NivelIncluir = false;
    bool NivelAlterar = false;
    bool NivelExcluir = false;

    QString NameMenuAction() const { return TNameMenuAction; }
    void setNameMenuAction(const QString &name) { TNameMenuAction = name; }

    // The main dataset (the data source DsPrinc); the grid shows it.
    void setDsPrinc(ClientDataSet *dataSet);
    ClientDataSet *DsPrinc() const;

    // The table the audit rows name: the dataset's name without its "cds" prefix.
    QString nomeTabela() const;

    // --- controls ---------------------------------------------------------------------------
    QToolBar *ToolBar;
    QToolButton *tbtnIncluir, *tbtnAlterar, *tbtnexcluir, *tbtnVisualizar, *tbtnCancelar,
        *tbtnSalvar, *tbtnImprimir, *tbtnExportacao, *tbtnPrimeiro, *tbtnAnterior, *tbtnProximo,
        *tbtnUltimo, *tbtnAuxiliar, *tbtnSair;
    QTabWidget *Paginas;
    QWidget *pagConsulta;
    QWidget *pagCadastro;
    QComboBox *cbxCampos;
    QComboBox *cboxTipoConsulta;
    QLineEdit *edtPesquisa;
    QPushButton *bbLocalizar;
    QLabel *lblFiltro;
    QLabel *LProximoPacote;
    QPushButton *sbRefresh;
    DataGrid *Grid;
    QFrame *painelConsRapida;
    QLineEdit *edtFiltroID;
    QPushButton *sbFiltraID;
    QGroupBox *GroupBox1;
    QTabWidget *PaginaExtra;
    QWidget *tshCadastroExtra;
    QWidget *tshHistorio;
    QStatusBar *StatusBar;
    QLabel *StatusPanel0;
    QLabel *StatusPanel1;
    QMenu *PopupMenuExportar;
    QAction *menuParaWord, *menuParaExcel, *menuParaXML, *menuParaCSV, *menuParaHTML;

    QList<QAction *> Acoes;
    QAction *ac_incluir, *ac_alterar, *ac_excluir, *ac_visualizar, *ac_cancelar, *ac_salvar,
        *ac_sair, *ac_imprimir, *ac_exportacao, *ac_nav_primeiro, *ac_nav_anterior,
        *ac_nav_proximo, *ac_nav_ultimo, *ac_nav_proximacarga, *ac_nav_cargaanterior;

    // The text of the changed fields of the dataset's current row (texts, integers and dates
    // only), each as "| " + name + ":" + the quoted new value. A secret field says only that
    // it changed: "(alterada)" in place of its value. Secret are the fields whose name says
    // they hold a password, a secret, a CSC or a token (SENHA, EMAIL_SENHA, CODIGO_CSC, ...)
    // and those in `secretos`, but none in `naoSecretos`.
    static QString PegaCamposAlterados(const ClientDataSet *dataSet,
                                       const QStringList &secretos = {},
                                       const QStringList &naoSecretos = {});
    // The action of the audit row of a save: "I" for the row being inserted, "U" for the row
    // being changed (also once a screen has posted it, before the save applies it), "V" when
    // nothing of the current row is pending.
    static QString AcaoAuditoria(const ClientDataSet *dataSet);
    static bool secretoNoLog(const QString &fieldName, const QStringList &secretos = {},
                             const QStringList &naoSecretos = {});

    // A field whose value never goes into an audit row, whatever its name.
    void ocultaNoLog(const QString &fieldName) { m_secretos << fieldName; }
    // A field whose name speaks of a password but that holds none (a yes/no "ask for the
    // password" flag): its values go into the audit rows.
    void mostraNoLog(const QString &fieldName) { m_naoSecretos << fieldName; }

    // The yes/no column of the general settings that makes this registry ask for the master
    // password before a delete ("TIPODOCUMENTO_EXCLUIR_SENHA", ...).
    void setSenhaParaExcluir(const QString &coluna) { m_senhaParaExcluir = coluna; }

public:
    // The record being edited is the one the include opened: still in insert, posted but not
    // applied, or written already on its way in (a nota's header before its items).
    bool registroEmInclusao() const;

public slots:
    virtual void FormShow();
    virtual void FormClose();
    virtual void FormActivate();
    virtual void FormKeyDown() {}
    virtual void ac_incluirExecute();
    virtual void ac_alterarExecute();
    virtual void ac_excluirExecute();
    virtual void ac_visualizarExecute();
    virtual void ac_cancelarExecute();
    virtual void ac_salvarExecute();
    virtual void ac_sairExecute();
    // Prints nothing in the base: it refuses when the profile denies printing, and screens
    // print their report after it.
    virtual void ac_imprimirExecute();
    virtual void ac_exportacaoExecute();
    virtual void ac_nav_primeiroExecute();
    virtual void ac_nav_anteriorExecute();
    virtual void ac_nav_proximoExecute();
    virtual void ac_nav_ultimoExecute();
    virtual void ac_nav_proximacargaExecute();
    virtual void bbLocalizarClick();
    virtual void GridDblClick();
    // Sorts the grid's dataset by the clicked column: ascending, then descending on a second
    // click on the same title, then ascending again. Serves the extra grids of descendants.
    virtual void GridTitleClick(DataGrid *grid, Field *field, int column);
    virtual void GridUserSort() {}
    virtual void pagCadastroShow();
    virtual void pagConsultaShow();
    virtual void menuParaWordClick();
    virtual void menuParaExcelClick();
    virtual void menuParaHTMLClick();
    virtual void menuParaCSVClick();
    virtual void menuParaXMLClick();
    virtual void lblFiltroClick();
    virtual void LProximoPacoteClick();
    virtual void sbRefreshClick();
    virtual void sbFiltraIDClick();
    virtual void edtFiltroIDKeyPress();
    // Enter in the search text: the search runs, and a list that found rows takes the focus,
    // so that the arrows pick a row and Enter views it.
    virtual void edtPesquisaKeyPress();

    // The enabling rules of the actions: browsing (or closed) for the operations, editing for
    // Salvar and Cancelar. An operation the profile denies stays disabled. A screen that
    // enables its own buttons by the same rules adds them after the base's.
    virtual void ac_incluirUpdat();
    virtual void ac_salvarUpdate();

    void FecharFormulario();
    void FiltroRapido();
    // Asked before the screen closes with a record being inserted or edited (or changes not
    // yet written): save, discard or stay. True when the screen may close.
    virtual bool PodeFechar();
    // The key field of the quick filter: the main dataset's single integer key; empty (and
    // the quick filter hidden) when it has none.
    QString campoChave() const;

    // The screen opens only when the profile lets it: the rights of its action are read first,
    // and a screen the profile may not open stays hidden, reads nothing and says why.
    void setVisible(bool visible) override;
    // Whether the profile let the screen open (false until it was shown).
    bool aberturaPermitida() const { return m_abertura == Abertura::Permitida; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    // Shows a page of Paginas (the tabs are hidden, pages switch only by code).
    void showPage(QWidget *page);
    // Status panel 1 with the record count of the grid's dataset; a list still being read
    // shows the rows in so far and counts on as more come in, with "Próximo pacote" shown
    // while it reads only as asked.
    void mostraQuantidade();
    // The list of the screen's own search reads in packets (when it can: a plain list
    // outside a transaction).
    void leEmPacotes();
    // Puts the focus back inside the screen when a state change left it outside.
    void ajustaFoco();
    // Writes one audit row for the main table.
    void gravaLog(const QString &acao, const QString &texto);
    void exportar(GridExport::Kind kind);
    // Binds an extra grid of a descendant to the title-click sort and the double click.
    void ligaGrid(DataGrid *grid);

    // An operation the profile denies on this screen: the warning, and the handler ends. The
    // operation buttons of descendants ask it too.
    void exigirDireito(ScreenRights::Operacao operacao) const;
    // After the delete question: when the settings guard this registry's deletes, the master
    // password is asked; false when it was not given right (nothing is deleted then).
    bool senhaParaExcluirConfirmada();
    // Closing, reopening or validating the record writes it, whether it is being typed or only
    // viewed: the right to insert while it is being included, else the right to change.
    void exigirDireitoDeMudarRegistro() const;

private:
    enum class Abertura { NaoVerificada, Permitida, Recusada };
    void FormCreate();
    // The rights the screen works under (its action's, else what it shows or its opener's),
    // read into the Nivel fields.
    ScreenRights::Direitos lerDireitos();
    FormSession::Levels niveis() const;
    // Saving a record being inserted needs the right to insert; saving a change, the right to
    // change.
    void exigirDireitoDeGravar() const;
    void exigirDireitoDaAcao(const QAction *acao) const;
    QAction *makeAction(const char *name, const QString &caption, const QKeySequence &key,
                        void (TfFormBase::*handler)());
    QToolButton *makeButton(const char *name, QAction *action, const QString &hint);
    void followDataSet();
    // Esc as the user means it: a record being inserted or edited is cancelled (after a
    // question when something was typed into it), a record page goes back to the list, and
    // only the list closes the screen.
    bool escVoltaOuCancela() const;
    void teclaEsc();
    // Whether the record open for insert or edit holds anything the user typed or chose.
    bool registroDigitado() const;
    void marcarInicioEdicao();

    QPointer<ClientDataSet> m_dsPrinc;
    bool m_camposProprios = false; // the screen named its search fields
    QStringList m_secretos;
    QStringList m_naoSecretos;
    QString m_senhaParaExcluir;
    QList<QMetaObject::Connection> m_dsConnections;
    class ListCount *m_contagem = nullptr; // the list's count, following a list still read
    bool m_shown = false;
    Abertura m_abertura = Abertura::NaoVerificada;
    bool m_permissaoAcao = false;
    bool m_direitosLidos = false; // read for this show, not yet applied
    // The record as the operation that opened it left it, and whether keys were typed into
    // the record page since.
    QVariantList m_valoresIniciais;
    bool m_digitouNoRegistro = false;
};
