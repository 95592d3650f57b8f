-- Schemas and extensions of the suite. orafce gives the Oracle built-ins the
-- translated SQL calls (search_path public, oracle) and dbms_pipe, which keeps a
-- refused accounting's inconsistencies past the rollback of the refused statement.
CREATE EXTENSION IF NOT EXISTS orafce;

CREATE SCHEMA IF NOT EXISTS talvo;
CREATE SCHEMA IF NOT EXISTS talvo_fis;
CREATE SCHEMA IF NOT EXISTS talvo_ger;
CREATE SCHEMA IF NOT EXISTS talvo_rh;
CREATE SCHEMA IF NOT EXISTS talvo_man;
CREATE SCHEMA IF NOT EXISTS talvo_mat;
