#pragma once

#include <QDialog>
#include <QVector>

class ClientDataSet;
class QLabel;
class QPushButton;

// The modal entry dialog over one record: opened in insert (bInserir) or edit, "Gravar"
// applies the record and writes one audit row, "Cancelar" (or Esc) drops the change. The
// caller reads bConfirmar. Descendants set the dataset (setDataSet) and put their edit
// controls on the form.
class TfFormBaseLancamentos : public QDialog
{
    Q_OBJECT
public:
    explicit TfFormBaseLancamentos(QWidget *owner = nullptr);
    ~TfFormBaseLancamentos() override;

    QVector<int> ListarCampo;
    int IDUsuario = 0;
    QString NomeUsuario;
    bool bConfirmar = false;
    bool bInserir = false;
    bool bPagar_Baixar = false;
    int iID = 0;
    bool bFecharTelaAoGravar = true;

    QLabel *LMensagem;
    QLabel *Imagem;
    QPushButton *bbGravar;
    QPushButton *bbCancelar;

    // The data source of the dialog.
    void setDataSet(ClientDataSet *dataSet) { m_dsPrinc = dataSet; }
    ClientDataSet *dsPrinc() const { return m_dsPrinc; }

    // "| NAME:\"value\"" for every changed text, integer or date field.
    static QString PegaCamposAlterados(const ClientDataSet &dataSet);

    void FormCreate();

public slots:
    virtual void FormShow();
    virtual void FormClose();
    virtual void bbGravarClick();
    virtual void bbCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void reject() override;

private:
    ClientDataSet *m_dsPrinc = nullptr;
    bool m_closed = false;
};
