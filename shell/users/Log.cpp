/*
 * Shows the audit log in a form base screen turned into a reader. The constructor adds a bar with
 * a period, a choice between period and column search, and an action filter, then lays out a
 * read-only record page bound to the log dataset. A search turns those controls into SQL fragments
 * and hands them to the data module together with the two dates. The log dataset is shared: it is
 * opened during construction and closed when the form closes. The base's editing buttons are
 * hidden twice, once after construction and again after each showing.
 */
#include "shell/users/Log.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TfLog::TfLog(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fLog"));
    setWindowTitle(QStringLiteral("Log do Sistema"));
    ClientDataSet *log = DMClient->cdsLog;
    const std::pair<const char *, const char *> labels[] = {
        {"ID_EMPRESA", "ID Empresa"}, {"ID_USUARIO", "ID Usuário"},     {"ACAO", "Ação"},
        {"TABELA", "Nome Tabela"},    {"DATAHORA", "Data/Hora"},        {"CAMPOS", "Campos Alterados"},
        {"IP", "IP Maquina"},         {"SERIEHD", "Série HD"},          {"NOMEUSUARIO", "Nome Usuário"},
        {"xAcao", "Ação Ocorrida"},
    };
    // Field names are plain ASCII, but the labels hold accented letters stored as UTF-8. Read as
    // Latin-1, each accented letter would come out as two wrong characters.
    for (const auto &[field, label] : labels)
        log->fieldByName(QString::fromLatin1(field))->setDisplayLabel(QString::fromUtf8(label));
    log->open();
    setDsPrinc(log);
    // Each entry gives the caption, the column as the SQL knows it, the dataset field and the kind
    // of search. The prefixes L and U must match the table aliases of the log query, as must those
    // written by hand in bbLocalizarClick.
    setCamposPesquisa({{QStringLiteral("Nome da Tabela"), QStringLiteral("L.Tabela"),
                        QStringLiteral("TABELA"), SearchCondition::Kind::Text},
                       {QStringLiteral("IP Maquina"), QStringLiteral("L.IP"), QStringLiteral("IP"),
                        SearchCondition::Kind::Text},
                       {QStringLiteral("Usuário"), QStringLiteral("U.Nome"),
                        QStringLiteral("NOMEUSUARIO"), SearchCondition::Kind::Text},
                       {QStringLiteral("Campos Alterados"), QStringLiteral("l.CAMPOS"),
                        QStringLiteral("CAMPOS"), SearchCondition::Kind::Text}});
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DATAHORA"),
                                   QStringLiteral("TABELA"), QStringLiteral("xAcao"),
                                   QStringLiteral("NOMEUSUARIO"), QStringLiteral("IP"),
                                   QStringLiteral("SERIEHD")});

    // The search bar of this screen: period or columns, and the action filter.
    auto *barra = new QHBoxLayout;
    rgTipoPesquisa = new QGroupBox(QStringLiteral(" Tipo de Pesquisa : "), pagConsulta);
    rgTipoPesquisa->setObjectName(QStringLiteral("rgTipoPesquisa"));
    auto *tipo = new QHBoxLayout(rgTipoPesquisa);
    rbPeriodo = new QRadioButton(QStringLiteral("Período"), rgTipoPesquisa);
    rbPeriodo->setObjectName(QStringLiteral("rbPeriodo"));
    rbCampos = new QRadioButton(QStringLiteral("Campos"), rgTipoPesquisa);
    rbCampos->setObjectName(QStringLiteral("rbCampos"));
    rbPeriodo->setChecked(true);
    tipo->addWidget(rbPeriodo);
    tipo->addWidget(rbCampos);
    // Setting rbPeriodo by code above does not emit clicked, so this handler runs only on a real
    // choice. The starting visibility is therefore set by hand further down.
    for (QRadioButton *rb : {rbPeriodo, rbCampos})
        Handlers::connect(rb, &QRadioButton::clicked, this, [this] { rgTipoPesquisaClick(); });
    barra->addWidget(rgTipoPesquisa);
    lblPeriodo = new QLabel(QStringLiteral("Período de :"), pagConsulta);
    dtpInicio = new QDateEdit(QDate::currentDate(), pagConsulta);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpInicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpInicio->setCalendarPopup(true);
    lblA = new QLabel(QStringLiteral("à"), pagConsulta);
    dtpFinal = new QDateEdit(QDate::currentDate(), pagConsulta);
    dtpFinal->setObjectName(QStringLiteral("dtpFinal"));
    dtpFinal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpFinal->setCalendarPopup(true);
    // The list type is spelled out because labels and date edits are different pointer types, from
    // which the compiler could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{lblPeriodo, dtpInicio, lblA, dtpFinal})
        barra->addWidget(w);
    barra->addWidget(new QLabel(QStringLiteral("Filtro :"), pagConsulta));
    cboxFiltro = new QComboBox(pagConsulta);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    // The position of each item matters, not its text: bbLocalizarClick uses the index to pick
    // from kAcoes. A new action needs an entry at the same place in both lists.
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("I-Insert/Inserir"),
                          QStringLiteral("U-Upadte/Alterar"), QStringLiteral("D-Delete/Excluir"),
                          QStringLiteral("R-Reabrir"), QStringLiteral("V-Validar"),
                          QStringLiteral("L-Login recusado"), QStringLiteral("M-Senha master")});
    barra->addWidget(cboxFiltro);
    barra->addStretch(1);
    // Relies on the base giving this page a vertical layout. Inserting at 0 moves the base's own
    // search row to position 1, which is where the next block looks for it.
    static_cast<QVBoxLayout *>(pagConsulta->layout())->insertLayout(0, barra);

    lblCampos = new QLabel(QStringLiteral("Campo :"), pagConsulta);
    lblTipoConsulta = new QLabel(QStringLiteral("Tipo de consulta :"), pagConsulta);
    lblPesquisa = new QLabel(QStringLiteral("Pesquisa :"), pagConsulta);
    // If the second item is not a horizontal layout, the cast gives null and no label is inserted.
    if (auto *busca = qobject_cast<QHBoxLayout *>(pagConsulta->layout()->itemAt(1)->layout())) {
        // Inserting at the index of a control puts the label just before it. The index is looked
        // up anew each time because every insertion shifts what follows: a combo at 1 is at 2 once
        // a label has gone in at 0.
        busca->insertWidget(busca->indexOf(cbxCampos), lblCampos);
        busca->insertWidget(busca->indexOf(cboxTipoConsulta), lblTipoConsulta);
        busca->insertWidget(busca->indexOf(edtPesquisa), lblPesquisa);
    }
    // The screen starts in period mode, so the column search controls are hidden here, matching
    // what rgTipoPesquisaClick does for that mode.
    for (QWidget *w : std::initializer_list<QWidget *>{cbxCampos, cboxTipoConsulta, edtPesquisa,
                                                       lblCampos, lblTipoConsulta, lblPesquisa})
        w->setVisible(false);

    // The record page shows the row, read-only.
    GroupBox1->setTitle(QStringLiteral("  Dados do Log : "));
    auto *dados = new QFormLayout(GroupBox1);
    // Adds one read-only line bound to a log field and names it after the field, so "TABELA" gives
    // "DBEditTABELA". The memo helper below does the same with a multi-line box for longer text.
    auto linha = [&](const char *field, const QString &label) {
        auto *e = new QLineEdit(GroupBox1);
        e->setObjectName(QStringLiteral("DBEdit") + QString::fromLatin1(field));
        e->setReadOnly(true);
        FieldBinding::bind(e, log, QString::fromLatin1(field));
        dados->addRow(label, e);
        return e;
    };
    auto memo = [&](const char *field, const QString &label) {
        auto *m = new QPlainTextEdit(GroupBox1);
        m->setObjectName(QStringLiteral("DBMemo") + QString::fromLatin1(field));
        m->setReadOnly(true);
        FieldBinding::bind(m, log, QString::fromLatin1(field));
        dados->addRow(label, m);
        return m;
    };
    linha("ID", QStringLiteral("ID"));
    linha("ID_USUARIO", QStringLiteral("ID Usuário"));
    // The action code and its description share one form row, which the helper cannot do. The
    // stretch of 1 gives the spare width to the description.
    auto *acao = new QHBoxLayout;
    auto *eAcao = new QLineEdit(GroupBox1);
    eAcao->setReadOnly(true);
    FieldBinding::bind(eAcao, log, QStringLiteral("ACAO"));
    auto *eXAcao = new QLineEdit(GroupBox1);
    eXAcao->setReadOnly(true);
    FieldBinding::bind(eXAcao, log, QStringLiteral("xAcao"));
    acao->addWidget(eAcao);
    acao->addWidget(eXAcao, 1);
    dados->addRow(QStringLiteral("Ação"), acao);
    linha("TABELA", QStringLiteral("Nome Tabela"));
    linha("DATAHORA", QStringLiteral("Data/Hora"));
    memo("CAMPOS", QStringLiteral("Campos Alterados"));
    linha("IP", QStringLiteral("IP Maquina"));
    linha("SERIEHD", QStringLiteral("Série HD"));
    linha("NOMEUSUARIO", QStringLiteral("Nome Usuário"));
    memo("JUSTIFICACAO", QStringLiteral("Justificativa"));
    linha("SISTEMA", QStringLiteral("Módulo"));

    escondeOperacoes();
}

// Hides the buttons that write and clears the three permission flags. The flags must be cleared
// before ac_incluirUpdat runs, so that it works with the new values.
void TfLog::escondeOperacoes()
{
    for (QToolButton *b : {tbtnIncluir, tbtnAlterar, tbtnexcluir, tbtnCancelar, tbtnSalvar,
                           tbtnAuxiliar})
        b->setVisible(false);
    // The screen only reads: the keys of the hidden operations do nothing either.
    NivelIncluir = NivelAlterar = NivelExcluir = false;
    ac_incluirUpdat();
}

void TfLog::FormShow()
{
    TfFormBase::FormShow();
    // The text must equal an item of the base's combo exactly. Without a match findText gives -1,
    // and the combo would show no choice.
    cboxTipoConsulta->setCurrentIndex(
        cboxTipoConsulta->findText(QStringLiteral("que contenha a(s) palavra(s)")));
    // Repeated after the base's FormShow, so that whatever it does to buttons and permissions does
    // not bring the editing steps back.
    escondeOperacoes();
}

void TfLog::FormClose()
{
    // The base closes first, while the log dataset is still open, and only then is the dataset
    // closed.
    TfFormBase::FormClose();
    DMClient->cdsLog->close();
}

// Swaps the two groups of controls. The radio buttons share a parent and exclude each other, so
// testing one is enough.
void TfLog::rgTipoPesquisaClick()
{
    const bool campos = rbCampos->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{lblPeriodo, dtpInicio, lblA, dtpFinal})
        w->setVisible(!campos);
    for (QWidget *w : std::initializer_list<QWidget *>{cbxCampos, cboxTipoConsulta, edtPesquisa,
                                                       lblCampos, lblTipoConsulta, lblPesquisa})
        w->setVisible(campos);
}

// Builds the extra conditions of the log query and loads the rows. Every fragment begins with "
// and", so it can be added to an existing condition and left out without repairing the rest.
void TfLog::bbLocalizarClick()
{
    QString texto;
    if (rbCampos->isChecked()) {
        // An empty condition adds nothing; a lone " And " would break the SQL.
        if (const QString condicao = condicaoPesquisa(); !condicao.isEmpty())
            texto = QStringLiteral(" And ") + condicao;
    }

    // Indexed by the position in cboxFiltro: item 2, "U-Upadte/Alterar", gives the condition for
    // 'U', and item 0, "Nenhum", gives none.
    static const char *const kAcoes[] = {"", " and Upper(L.ACAO) = 'I' ", " and Upper(L.ACAO) = 'U' ",
                                         " and Upper(L.ACAO) = 'D' ", " and Upper(L.ACAO) = 'R' ",
                                         " and Upper(L.ACAO) = 'V' ", " and Upper(L.ACAO) = 'L' ",
                                         " and Upper(L.ACAO) = 'M' "};
    const int filtro = cboxFiltro->currentIndex();
    // Both bounds are checked before the table is read. With eight entries, 1 to 7 pick a
    // condition, while 0, -1 for no selection, or 8 and above add none.
    const QString acao =
        QString::fromLatin1(filtro > 0 && filtro < int(std::size(kAcoes)) ? kAcoes[filtro] : "");
    // Added in both modes, so the search keeps to the selected company. With filter 3 and company
    // 2 the text becomes " and Upper(L.ACAO) = 'D'  and l.id_empresa = 2".
    const QString empresa = QStringLiteral(" and l.id_empresa = %1").arg(DMClient->idEmpresa_DM);

    if (rbPeriodo->isChecked()) {
        // Equal dates pass, which allows a search of a single day. The abort must leave the method
        // here, or the reversed period would still be searched.
        if (dtpFinal->date() < dtpInicio->date()) {
            Messages::warning(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
            dtpInicio->setFocus();
            abortSilently();
        }
        // LogPeriodo takes the final date before the initial one. Both have the same type, so
        // swapping them would compile without a word.
        DMClient->LogPeriodo(acao + empresa, dtpFinal->date(), dtpInicio->date());
    } else {
        DMClient->LogPeriodo(texto + acao + empresa, dtpFinal->date(), dtpInicio->date());
    }
    // Has to follow the load, so that it works on the rows just found.
    mostraQuantidade();
}

// The main window's ribbon opens this screen by its class name.
static const bool registeredTfLog = ScreenRegistry::add<TfLog>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfLog = ScreenRights::declararEscritas("TfLog", {});
