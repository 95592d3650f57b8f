-- The schema's version: one row. Version 1 is what the scripts make; every later
-- change is a numbered step of the administration tool (SchemaSteps) that sets this
-- row in the transaction of its change. On the server users read it (security.sql)
-- to refuse a database of another version.
CREATE TABLE talvo.versao_esquema (
    id_versao NUMBER(1) PRIMARY KEY CHECK (id_versao = 1),
    versao    NUMBER(5) NOT NULL CHECK (versao >= 1)
);
INSERT INTO talvo.versao_esquema (id_versao, versao) VALUES (1, 1);
