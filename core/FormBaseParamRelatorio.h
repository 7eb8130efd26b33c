#pragma once

#include "core/ScreenRights.h"

#include <QDialog>

#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;

// The report parameter dialog with a period. Descendants add their own parameters and, in
// their bbVisualizarClick and bbGradeExportacaoClick, call the inherited handler (which
// checks the period and aborts when it is inverted) before previewing their report or
// exporting its result (showGradeExportacaoOffice).
class TfFormBaseParamRelatorio : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString NameMenuAction READ NameMenuAction WRITE setNameMenuAction)
public:
    explicit TfFormBaseParamRelatorio(QWidget *owner = nullptr);
    ~TfFormBaseParamRelatorio() override;

    QString TNameMenuAction;
    QString NameMenuAction() const { return TNameMenuAction; }
    void setNameMenuAction(const QString &name) { TNameMenuAction = name; }

    QLabel *lblPeriodo;
    QDateEdit *dtpInicio;
    QLabel *lblAte;
    QDateEdit *dtpFim;
    QPushButton *bbVisualizar;
    QPushButton *bbGradeExportacao;
    QPushButton *bbCancelar;

    void FormCreate();

    // The report of a ribbon action opens only when the profile lets it; its preview (which
    // prints) and its export need the right to print. A report another screen opens without
    // an action prints for that screen: it opens only with that screen's right to print (and
    // for no one without such an opener).
    int exec() override;
    void setVisible(bool visible) override;

public slots:
    virtual void FormShow();
    virtual void FormClose();
    virtual void bbVisualizarClick();
    virtual void bbGradeExportacaoClick();
    virtual void bbCancelarClick();

protected:
    // When the selection found nothing, the program comes to the front and says so ("Atenção..
    // nenhum registro a ser visualizado para os parâmetros."). Answers whether it found rows.
    static bool avisaSemRegistros(bool achou);
    // The selection for the preview, run behind the wait screen.
    static bool consultaComEspera(const std::function<bool()> &consulta);

    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void validaPeriodoOuAborta();
    bool podeAbrir();
    void exigirDireito(ScreenRights::Operacao operacao);

    ScreenRights::Abertura m_abertura;
    bool m_closed = false;
};
