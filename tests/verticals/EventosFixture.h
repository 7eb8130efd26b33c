// The events modules for a test and the registry rows every events test starts from.
#pragma once

#include "support/TestDatabase.h"

#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "core/ModulosVerticais.h"
#include "verticals/events/DMEventosClient.h"

#include <memory>

// The events data modules for a test's lifetime, made after the main modules.
struct EventosModules
{
    EventosModules()
    {
        DM_Eventos_Server = new TDM_Eventos_Server();
        DM_Eventos_Client = new TDM_Eventos_Client();
    }
    ~EventosModules()
    {
        delete DM_Eventos_Client;
        delete DM_Eventos_Server;
    }
};

// Customer 1 "ANA FESTEIRA" of company 1, seller 1 "CARLOS", user 7 "JOANA", event type 1
// "ANIVERSARIO", halls 1 "SALAO AZUL" and 2 "SALAO VERDE"; bookings are added per test.
class EventosTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO) values "
                     "(1, 1, 'CARLOS', -1)");
        db().execute("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'VAREJO')");
        db().execute("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                     "ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, "
                     "ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
                     "values (1, 1, 1, 'ANA FESTEIRA', -1, 1, 'F', -1, -1, 0, 0, 0, 0, 1)");
        db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                     "ADMINISTRADOR, IND_AUTORIZACAO, DT_ALT) values (7, 1, 'JOANA', 'JOANA', 'x', "
                     "'S', 'S', 'N', current_date)");
        db().execute("insert into EVENTOS_TIPO_EVENTO (ID, ID_EMPRESA, DESCRICAO) values "
                     "(1, 1, 'ANIVERSARIO')");
        for (auto [id, nome] : {std::pair{1, "SALAO AZUL"}, std::pair{2, "SALAO VERDE"}})
            db().execute("insert into EVENTOS_LOCAL_SALAO (ID, DESCRICAO_LOCAL, ID_MUNICIPIO) "
                         "values (:pa0, :pa1, -1)",
                         {id, QString::fromLatin1(nome)});
        modulos = std::make_unique<EventosModules>();
    }
    void TearDown() override
    {
        modulos.reset();
        DatabaseTest::TearDown();
    }

    void aBooking(int id, const QDate &dia, const QVariant &status, const QVariant &fechado,
                  int salao = 1, int empresa = 1)
    {
        // The agenda joins the booking's type and seller of its own company.
        const int tipo = empresa;
        // Its customer is one of the company's (the database keeps every document's party):
        // another company's bookings name a customer of their own, which the agenda, joining
        // the customer by its key alone, lists once.
        const int cliente = empresa == 1 ? 1 : 100 + empresa;
        if (count("CLIENTE", QStringLiteral("ID = %1 and ID_EMPRESA = %2").arg(cliente).arg(empresa))
            == 0)
            db().execute("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, ID_MUNICIPIO, "
                         "ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, "
                         "ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
                         "values (:pa0, :pa1, 1, 'ANA FESTEIRA', -1, 1, 'F', -1, -1, 0, 0, 0, 0, 1)",
                         {cliente, empresa});
        db().execute("insert into EVENTOS_AGENDAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_EVENTO, "
                     "ID_LOCAL_SALAO, ID_USUARIO, ID_VENDEDOR, DATA, HORARIO_INICIO, HORARIO_FIM, "
                     "STATUS, FECHADO) values (:pa0, :pa1, :pa7, :pa6, :pa2, 7, 1, :pa3, '14:00', "
                     "'18:00', :pa4, :pa5)",
                     {id, empresa, salao, dia, status, fechado, tipo, cliente});
    }

    static QString text(ClientDataSet *ds, const char *campo)
    {
        return ds->fieldByName(QString::fromLatin1(campo))->asString();
    }

    std::unique_ptr<EventosModules> modulos;
};
