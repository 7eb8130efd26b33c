#pragma once

#include "platform/report/GridExport.h"

#include "core/FormBaseDialogo.h"
#include <QPointer>

class ClientDataSet;
class DataGrid;
class Field;
class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class QToolButton;

// Export entry points for other screens -------------------------------------------------------

// The export menu of a screen's grid: asks where to save (cancelling ends silently), writes
// the grid's rows in the format (the grid's columns, titles and order), then tells the user
// "Arquivo exportado com sucesso." or "Ocorreu um erro na exportação dos dados.". With
// showWaitWindow the "Aguarde... Gerando arquivo de Exportação - Office." window stays up while
// the file is written, as the registry screens show it. Answers true when the file was written.
//     exportGrid(GridExportacao, GridExport::Kind::Csv);
bool exportGrid(const DataGrid &grid, GridExport::Kind kind, bool showWaitWindow = true);

// The report dialogs' "Exportar Office": shows an open dataset in the viewer, modally over
// owner, and frees the viewer when the user leaves it. The dataset stays open, its cursor where
// the viewer left it.
void showGradeExportacaoOffice(ClientDataSet *dataSet, QWidget *owner);

// Shows any open dataset in a read-only grid and exports it to Word, Excel, XML, CSV or HTML,
// so that a report's rows can be taken to an office program instead of being printed.
// The caller binds its dataset, shows the viewer modally and frees it; the dataset stays open
// and where the viewer left its cursor.
class TfGradeExportacaoOffice : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfGradeExportacaoOffice(QWidget *owner = nullptr);

    // The data source: binds the dataset (already open) to the grid.
    void setDsPrinc(ClientDataSet *dataSet);
    ClientDataSet *dsPrinc() const;

    DataGrid *Grid;
    QToolBar *ToolBar;
    QToolButton *ToolButton1;
    QToolButton *ToolButton2;
    QToolButton *ToolButton3;
    QToolButton *ToolButton4;
    QToolButton *tbtnExportacao;
    QToolButton *tbtnSair;
    QMenu *PopupMenuExportar;

    // The action list shares the registry screens' actions and shortcuts; only these have
    // handlers here, the others stay disabled.
    QActionGroup *Acoes;
    QAction *ac_incluir;
    QAction *ac_alterar;
    QAction *ac_excluir;
    QAction *ac_visualizar;
    QAction *ac_cancelar;
    QAction *ac_salvar;
    QAction *ac_sair;
    QAction *ac_imprimir;
    QAction *ac_exportacao;
    QAction *ac_nav_primeiro;
    QAction *ac_nav_anterior;
    QAction *ac_nav_proximo;
    QAction *ac_nav_ultimo;
    QAction *ac_nav_proximacarga;
    QAction *ac_nav_cargaanterior;

public slots:
    void ac_exportacaoExecute();
    void ac_nav_primeiroExecute();
    void ac_nav_anteriorExecute();
    void ac_nav_proximoExecute();
    void ac_nav_ultimoExecute();
    void ac_sairExecute();
    void FecharFormulario();
    // Sorts by the clicked column: ascending first, descending on the next click.
    void GridTitleClick(Field *field, int column);
    void menuParaWordClick();
    void menuParaExcelClick();
    void menuParaXMLClick();
    void menuParaCSVClick();
    void menuParaHTMLClick();

private:
    QAction *makeAction(const char *name, const QString &caption,
                        const QKeySequence &shortcut = {});
    QToolButton *addButton(const char *name, QAction *action);
    void exportTo(GridExport::Kind kind);

    QPointer<ClientDataSet> m_dataSet;
};
