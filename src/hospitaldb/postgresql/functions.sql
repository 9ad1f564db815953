-- The server functions of the hospital's PostgreSQL server: the same answers as the embedded engine's
-- (functions.cpp), written for the server because a statement calls them there. Dates come in any of the
-- workstation's forms ("mm/dd/yyyy hh:mm:ss AM") or as the stored ISO text; every function answers as
-- the stand-in stores it.

-- A date of the workstation's forms or ISO text; null when it is none.
CREATE OR REPLACE FUNCTION public.pulmo_date(value text) RETURNS date
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    m text[];
BEGIN
    IF value IS NULL THEN
        RETURN NULL;
    END IF;
    m := regexp_match(trim(value), '^(\d{4})-(\d{1,2})-(\d{1,2})');
    IF m IS NOT NULL THEN
        RETURN make_date(m[1]::int, m[2]::int, m[3]::int);
    END IF;
    m := regexp_match(trim(value), '^(\d{1,2})/(\d{1,2})/(\d{4})');
    IF m IS NOT NULL THEN
        RETURN make_date(m[3]::int, m[1]::int, m[2]::int);
    END IF;
    RETURN NULL;
EXCEPTION WHEN others THEN
    RETURN NULL;
END $$;

-- getdate(): the server's own clock, or the moment a test or a walk pinned the program's clock to, which
-- the connection sets before a statement that asks (pulmo.clock).
CREATE OR REPLACE FUNCTION public.getdate() RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(NULLIF(current_setting('pulmo.clock', true), ''),
                    to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS'))
$$;

-- Host_Name(): the workstation's name, as the connection told it.
CREATE OR REPLACE FUNCTION public.host_name() RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(NULLIF(current_setting('pulmo.host', true), ''), 'localhost')
$$;

-- ISNUMERIC: 1 when the value reads as a number (grouping, sign and decimals accepted), else 0.
CREATE OR REPLACE FUNCTION public.isnumeric(value text) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN value ~ '^\s*[+-]?\s*(\d{1,3}(,\d{3})+|\d*)(\.\d*)?\s*$'
                 AND value ~ '\d' THEN 1 ELSE 0 END
$$;
CREATE OR REPLACE FUNCTION public.isnumeric(value double precision) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN value IS NULL THEN 0 ELSE 1 END $$;
CREATE OR REPLACE FUNCTION public.isnumeric(value bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN value IS NULL THEN 0 ELSE 1 END $$;

-- The age in completed years on a day, as text; null when the birth date is no date. Both dates in any
-- form pulmo_date reads; a day that is none is today.
CREATE OR REPLACE FUNCTION public.pulmo_age(birth text, on_day text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN public.pulmo_date(birth) IS NULL THEN NULL
                ELSE greatest(0, date_part('year', age(COALESCE(public.pulmo_date(on_day),
                                                                 CAST(substr(public.getdate(), 1, 10) AS date)),
                                                        public.pulmo_date(birth))))::bigint::text END
$$;

-- Whether a text starting 'yyyy-mm-dd' (digits) starts with a day of the calendar, as make_date takes it:
-- no year 0, a month of the twelve, a day of its month. Null for a text of another start. The CASE keeps
-- the casts from texts of another start, also where the server folds a constant.
CREATE OR REPLACE FUNCTION public.pulmo_iso_day(value text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN value ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}' THEN
        CAST(substr(value, 1, 4) AS integer) > 0 AND CAST(substr(value, 6, 2) AS integer) BETWEEN 1 AND 12
        AND CAST(substr(value, 9, 2) AS integer) BETWEEN 1 AND CASE CAST(substr(value, 6, 2) AS integer)
            WHEN 2 THEN CASE WHEN CAST(substr(value, 1, 4) AS integer) % 4 = 0
                                  AND (CAST(substr(value, 1, 4) AS integer) % 100 <> 0
                                       OR CAST(substr(value, 1, 4) AS integer) % 400 = 0) THEN 29 ELSE 28 END
            WHEN 4 THEN 30 WHEN 6 THEN 30 WHEN 9 THEN 30 WHEN 11 THEN 30 ELSE 31 END
    END
$$;

-- The age in completed years on a day, as text: pulmo_age's answer. Dates as the program stores and sends
-- them ('yyyy-mm-dd', a time or nothing after) are read from their digits: the years between, one less
-- before the birthday; other texts go to pulmo_age. A list of patients computes the age in every row: the
-- server writes this function into the statement, with the day's tests done once, where pulmo_age would
-- read both dates in every row, each in a subtransaction of its own (pulmo_date's guard).
CREATE OR REPLACE FUNCTION clinical_area.fn_ComputeAge(birth text, on_day text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE
        WHEN public.pulmo_iso_day(on_day) IS NOT TRUE THEN public.pulmo_age(birth, on_day)
        WHEN public.pulmo_iso_day(birth) THEN
            CAST(greatest(0, CAST(substr(on_day, 1, 4) AS integer) - CAST(substr(birth, 1, 4) AS integer)
                             - CASE WHEN substr(on_day, 6, 5) COLLATE "C" < substr(birth, 6, 5) THEN 1 ELSE 0 END)
                 AS text)
        WHEN public.pulmo_iso_day(birth) IS NULL THEN public.pulmo_age(birth, on_day)
    END
$$;

-- 'Y' for an admission or visit charged to an HMO plan (company class 'P'), else 'N'.
CREATE OR REPLACE FUNCTION clinical_area.fn_IsHMO(idnum text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (
        SELECT 1 FROM (SELECT COALESCE(NULLIF(AccountNum1, ''), AccountNum) AS Account FROM patient_data.tbPatient
                       WHERE IdNum = CAST(trim($1) AS public.citext)
                       UNION ALL SELECT AccountNum FROM patient_data.tbOutPatient WHERE IdNum = CAST(trim($1) AS public.citext)) x
        JOIN build_file.tbCoCompany co ON co.AccountNum = x.Account WHERE co.Class = 'P')
    THEN 'Y' ELSE 'N' END
$$;

-- "LAST, FIRST MIDDLE" of a hospital number (the master file, else the walk-in register); null when unknown.
CREATE OR REPLACE FUNCTION patient_data.fn_GetPatientName(hospnum text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN trim(CONCAT(first, ' ', middle)) = '' THEN trim(last)
                ELSE CONCAT(trim(last), ', ', trim(CONCAT(trim(first), ' ', trim(middle)))) END
    FROM (SELECT LastName AS last, FirstName AS first, MiddleName AS middle, 0 AS o FROM patient_data.tbMaster
          WHERE HospNum = CAST(trim($1) AS public.citext)
          UNION ALL
          SELECT LastName, FirstName, MiddleName, 1 FROM patient_data.tbCashPatient WHERE HospNum = CAST(trim($1) AS public.citext)
          ORDER BY o LIMIT 1) p
$$;
