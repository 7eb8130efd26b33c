#pragma once

#include "core/ScreenRights.h"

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

    // An entry dialog of a ribbon action opens only when the profile lets it, and "Gravar"
    // needs the right to insert (a new record) or to change (an edited one). A dialog no action
    // opens is a step of its opener's operation (a settlement, an entry of the screen it was
    // opened from), which the opener's rights rule; without such an opener nothing grants it.
    int exec() override;
    void setVisible(bool visible) override;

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
    bool podeAbrir();
    ScreenRights::Operacao operacaoDeGravar() const;
    const FormSession::Levels &niveis();
    void exigirDireitoDeGravar();

    ScreenRights::Abertura m_abertura;
    ClientDataSet *m_dsPrinc = nullptr;
    bool m_closed = false;
};
