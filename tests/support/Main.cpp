// Keeps the support library non-empty; test executables take main from gtest's own library.
namespace testing_support {
int supportLinked = 0;
}
