#pragma once
// Where a test's store lives. By default a SQLite file in the test's folder; when
// NUXA_TEST_POSTGRES names a file holding a cluster's URI (the PostgreSQL run of the server
// tests), a fresh database in that cluster, dropped again at the end.
#include <gtest/gtest.h>
#ifndef NUXA_NO_POSTGRES
#include <libpq-fe.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace nuxa::server::testing {

class TestDatabase {
public:
    TestDatabase(const std::filesystem::path& dir) {
        const char* info = std::getenv("NUXA_TEST_POSTGRES");
        if (!info || !*info) {
            location = (dir / "backend.sqlite").string();
            return;
        }
        std::ifstream in(info);
        std::getline(in, clusterUri);
        if (clusterUri.empty()) {
            ADD_FAILURE() << "no PostgreSQL cluster URI in " << info;
            return;
        }
        std::random_device random;
        name = "nuxa_test_" + std::to_string(random()) + std::to_string(random());
        Admin("CREATE DATABASE " + name);
        const auto query = clusterUri.find('?');
        location = "postgresql:///" + name + clusterUri.substr(query);
    }
    ~TestDatabase() {
        if (!name.empty()) Admin("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool OnPostgres() const { return !name.empty(); }
    const std::string& Location() const { return location; }

    // Runs SQL in the test's own database (PostgreSQL only).
    void Exec(const std::string& sql) const { Run(location, sql); }

private:
    void Admin(const std::string& sql) const { Run(clusterUri, sql); }
    static void Run(const std::string& uri, const std::string& sql) {
#ifdef NUXA_NO_POSTGRES  // a build without the PostgreSQL store (NUXA_POSTGRES=OFF)
        FAIL() << "no PostgreSQL client in this build, cannot run " << sql << " on " << uri;
#else
        PGconn* connection = PQconnectdb(uri.c_str());
        ASSERT_EQ(PQstatus(connection), CONNECTION_OK) << PQerrorMessage(connection);
        PGresult* result = PQexec(connection, sql.c_str());
        EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << sql << ": " << PQerrorMessage(connection);
        PQclear(result);
        PQfinish(connection);
#endif
    }

    std::string clusterUri;
    std::string name;
    std::string location;
};

}  // namespace nuxa::server::testing
