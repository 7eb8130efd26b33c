#pragma once

#include "core/ScreenRights.h"

#include <QDialog>
#include <QVector>

class ClientDataSet;
class DataGrid;
class ListCount;
class Field;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The lookup dialog: a caller opens it modally, the user picks a field, a search type and a
// text, searches, and picks a row with a double click or Enter on the grid. The caller then
// reads Confirmou and the current row of the descendant's dataset. Descendants fill
// cbxCampos, point the grid at their dataset (setDataSet) and run their query after the
// inherited bbLocalizarClick, building its condition with CondicaoPesquisa.
class TfFormBaseConsulta : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString NameMenuAction READ NameMenuAction WRITE setNameMenuAction)
public:
    explicit TfFormBaseConsulta(QWidget *owner = nullptr);
    ~TfFormBaseConsulta() override;

    QVector<int> ListarCampo;
    int Pacotes = 1;
    int IDUsuario = 0;
    QString NomeUsuario;
    bool Confirmou = false;
    QString TNameMenuAction;
    QString NameMenuAction() const { return TNameMenuAction; }
    void setNameMenuAction(const QString &name) { TNameMenuAction = name; }

    QLabel *lblCampos;
    QComboBox *cbxCampos;
    QLabel *lblTipoConsulta;
    QComboBox *cboxTipoConsulta;
    QLabel *lblPesquisa;
    QLineEdit *edtPesquisa;
    QPushButton *bbLocalizar;
    QPushButton *bbSair;
    DataGrid *Grid;
    // Under the list: its count ("Quantidade de Registros : ", with " (há mais registros)"
    // while more are to come) and "Próximo pacote", shown while rows are left to read.
    QLabel *lblQuantidade;
    QLabel *LProximoPacote;

    // The dataset behind the grid (the data source of the dialog). It reads in packets (a
    // plain list outside a transaction does), a packet at a time as its rows come into view,
    // as the user asks ("Próximo pacote", Ctrl+End for the last row) or as something needs
    // every row: a search that finds many rows shows its first ones at once and holds about
    // what the dialog shows.
    void setDataSet(ClientDataSet *dataSet);
    ClientDataSet *dsPrinc() const;

    // The condition of a search on column C (a column name of the descendant's own list)
    // for the search type chosen in cboxTipoConsulta and the typed text, which always goes
    // in as a quoted literal:
    //   0 "igual"                               Upper(C) = 'TEXT'
    //   1 "que contenha a(s) palavra(s)"        Upper(C) like '%TEXT%'
    //   2 "que inicie com a(s) palavra(s)"      Upper(C) like 'TEXT%'
    static QString CondicaoPesquisa(const QString &coluna, int tipoConsulta, const QString &texto);
    // The same for the dialog's current choice and text.
    QString CondicaoPesquisa(const QString &coluna) const;
    // What the list of that search is ordered by (SearchCondition::orderBy): the column or its
    // upper case, as the condition compares it, so that the index the condition uses hands the
    // rows over in order and the first ones show without every row found being sorted.
    QString OrdemPesquisa(const QString &coluna) const;

    // Creation: Confirmou false, the logged user's id and name (descendants' constructors
    // fill the field list after it).
    void FormCreate();

    // A look-up the ribbon opens as a screen of its own (it gave the action's name) opens only
    // when the profile lets it; one another screen opens to pick a row is a step of that
    // screen's operation and opens with that screen's rights (none without such an opener).
    int exec() override;
    void setVisible(bool visible) override;

public slots:
    virtual void FormShow();
    virtual void FormClose();
    // Checks the field and the search type; aborts the handler with a message when one is
    // missing. Descendants call it first and then run their query.
    virtual void bbLocalizarClick();
    virtual void bbSairClick();
    virtual void GridDblClick();
    virtual void GridTitleClick(Field *field, int column);
    virtual void edtPesquisaKeyPress();
    void VerificaParametrosPesquisa();
    // Reads the next packet of the list; Pacotes holds the rows it brought.
    void LProximoPacoteClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    bool podeAbrir();
    ListCount *m_contagem;
    QMetaObject::Connection m_seguindo; // the count following the list's opening
    ScreenRights::Abertura m_abertura;
    bool m_closed = false;
};
