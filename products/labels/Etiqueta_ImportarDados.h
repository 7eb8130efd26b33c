#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// "Importar Dados": which document the price labels come from (an entry nota, by its ID),
// checked with "Validar ID" before the import. The caller reads bConfirmar and the type.
class TfEtiqueta_ImportarDados : public QDialog
{
    Q_OBJECT
public:
    enum Tipo { NotaFiscalEntrada = 0, PedidoCompra = 1 };

    explicit TfEtiqueta_ImportarDados(QWidget *owner = nullptr);

    RadioGroup *rgTipoDocumento;
    QLineEdit *edtIDDocumento;
    QPushButton *btnValidarID, *btnImportar, *btnCancelar;
    QLabel *lblStatus, *imgStatus, *lblTotalQtd, *lblTotalValor;

    bool bConfirmar = false;
    int tipoDocumento() const;
    int idDocumento() const;

public slots:
    void btnValidarIDClick();
    void btnImportarClick();

private:
    void mostrarValidacao(bool valido);
};
