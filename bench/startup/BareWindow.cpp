// The least a windowed OpenGL program does before its first frame: open a window of the game's
// default size, make its context current, clear and swap once. The start-up measure compares
// the game against this.
#include <epoxy/gl.h>

#include <GLFW/glfw3.h>

#include <cstdio>

int main()
{
    if (glfwInit() != GLFW_TRUE)
    {
        std::fprintf(stderr, "The windowing library did not start\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    GLFWwindow* window = glfwCreateWindow(960, 540, "bare window", nullptr, nullptr);
    if (window == nullptr)
    {
        std::fprintf(stderr, "No OpenGL window could be made\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(window);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
