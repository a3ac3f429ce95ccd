// The Screen object's corners are already in clip space: passed through as they come.
void main()
{
    gl_Position = gl_Vertex;
}
