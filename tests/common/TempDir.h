/*
 * Gives each test a uniquely named directory made by mkdtemp and deletes it recursively through
 * the shell on destruction; copying is disabled so only one object removes it.
 */
#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

// A fresh directory under /tmp, removed with its contents at scope end.
class TempDir
{
public:
    TempDir()
    {
        char pattern[] = "/tmp/qv_test_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        // If mkdtemp failed the path stays empty, so the destructor removes nothing.
        if (made)
            m_path = made;
    }
    ~TempDir()
    {
        if (!m_path.empty())
            std::system(("rm -rf '" + m_path + "'").c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
