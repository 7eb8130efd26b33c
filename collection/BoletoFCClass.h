#pragma once

#include "collection/BoletoTypes.h"

class TTucaBoleto;

// The printer side of the boleto component: the printing subsystem derives its printers from
// this base. The boleto component links to one printer and calls these operations after its
// own checks; the printer's layout also decides whether installments are checked (carnê).
class TTucaBoletoFCClass
{
public:
    TTucaBoletoFCClass() = default;
    TTucaBoletoFCClass(const TTucaBoletoFCClass &) = delete;
    TTucaBoletoFCClass &operator=(const TTucaBoletoFCClass &) = delete;
    // A printer that goes away unlinks itself from its boleto component.
    virtual ~TTucaBoletoFCClass();

    TTucaBoleto *TucaBoleto() const { return m_boleto; }
    // Links both ways (and unlinks the previous component).
    void setTucaBoleto(TTucaBoleto *boleto);

    TTucaBolLayOut LayOut = TTucaBolLayOut::lPadrao;

    virtual void Imprimir() = 0;
    virtual void GerarPDF() = 0;
    virtual void GerarHTML() = 0;
    virtual void GerarJPG() = 0;

private:
    friend class TTucaBoleto;
    TTucaBoleto *m_boleto = nullptr;
};
