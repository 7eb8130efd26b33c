/*
 * Fills CLIENTE with a single statement, the loop running inside the database server.
 */
#include "NumberedCustomers.h"

#include "platform/data/SqlConnection.h"

void insertNumberedCustomers(SqlConnection &db, int count)
{
    // For i = 7 this gives ID 1007 and FREGUES 007. Keep count at 999 or below: lpad cuts 1000 to
    // 100.
    db.execute(QStringLiteral("execute block as declare i integer = 1; begin "
               "while (i <= %1) do begin "
               "insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, NOME, RAZAO, ID_MUNICIPIO, "
               "ID_VENDEDOR, PF_PJ, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, "
               "ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, ATIVO) values (1000 + :i, 1, "
               "1, 'FREGUES ' || lpad(:i, 3, '0'), 'FREGUES', 3550308, 1, 'F', -1, -1, 0, 0, 0, 0, "
               "1, 'S'); i = i + 1; end end")
                   .arg(count));
}
