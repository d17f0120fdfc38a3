// Entry point; the application arrives with the program's first window.
int main()
{
    return 0;
}
