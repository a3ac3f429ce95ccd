#declare M = mesh2 { vertex_vectors { 4, <0,0,0>, 1.5*x, -(y+z)/2, <1, 2*(3-4), -z*2> }
normal_vectors { 1, z }
uv_vectors { 2, <0,0>, 2*<0.5,1/2> }
face_indices { 2, <0,1,2>, <1,2,3> }
}
